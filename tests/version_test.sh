#!/usr/bin/env bash
# One version everywhere: the project() line's VERSION is the newest release in NEWS, which the
# Debian changelog is made from, the newest <release> of the metainfo, on the same date, and
# what the Windows program's version information and the page carry once the build has
# filled them in, each made here by the build's own step.
# Usage: version_test.sh SOURCE_DIR VERSION
set -euo pipefail
source=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# NEWS: "VERSION (YYYY-MM-DD)" lines, newest first.
news=$(grep -m 1 -E '^[0-9][^ ]* \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$' "$source/NEWS" || true)
[ "${news%% *}" = "$version" ] || fail "NEWS's newest release is '$news', the build is $version"
news_date=${news##*(}
news_date=${news_date%)}

metainfo=$source/data/io.github.pomalune.Pomalune.metainfo.xml
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo" || true)
[ "$release" = "<release version=\"$version\" date=\"$news_date\"" ] ||
  fail "the metainfo's newest release is '$release', NEWS's is $version of $news_date"

# The version resource as cmake/windows.cmake configures it.
IFS=. read -r major minor patch <<<"$version"
cat >"$work/rc.cmake" <<CMAKE
set(PROJECT_VERSION $version)
set(PROJECT_VERSION_MAJOR $major)
set(PROJECT_VERSION_MINOR $minor)
set(PROJECT_VERSION_PATCH $patch)
configure_file($source/data/windows/pomalune.rc.in $work/pomalune.rc @ONLY)
CMAKE
cmake -P "$work/rc.cmake"
for want in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
  "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\""; do
  grep -qF "$want" "$work/pomalune.rc" || fail "the version resource lacks: $want"
done

# The page as cmake/web_build.cmake writes it, with no other file in the site (a build that
# compresses files is given the page to compress).
mkdir "$work/site"
cmake -DSITE="$work/site" -DPAGE="$source/web/index.html" -DWORKER="$source/web/sw.js" -DFILES= \
  -DCOMPRESS=index.html -DPOMALUNE_VERSION="$version" -P "$source/cmake/web_build.cmake" \
  </dev/null
grep -qF "<meta name=\"version\" content=\"$version\">" "$work/site/index.html" ||
  fail "the page does not carry version $version"

[ "$failures" -eq 0 ]
