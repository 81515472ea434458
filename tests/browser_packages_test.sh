#!/usr/bin/env bash
# How scripts/test web fetches the browser tests' npm packages before it builds, with a
# stand-in npm on the PATH: once, and again only when the lock file changes; a fetch that
# fails stops the script with one line naming npm's error and what to do, and leaves nothing
# that a later run would take for fetched. Nothing is fetched for real.
# Usage: browser_packages_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A tree with the tests' package files, where the script runs.
tree=$scratch/tree
mkdir -p "$tree/tests/web" "$scratch/bin"
cp "$source/tests/web/package.json" "$source/tests/web/package-lock.json" "$tree/tests/web/"

# The stand-in logs each `npm ci` to $scratch/npm.log; with NPM_FAILS set it fails as npm 9
# does behind a proxy that intercepts TLS, otherwise it puts the packages in place.
cat >"$scratch/bin/npm" <<NPM
#!/bin/sh
if [ "\$1 \$2" = "config get" ]; then echo https://registry.npmjs.org/; exit 0; fi
echo "\$*" >>"$scratch/npm.log"
if [ -n "\${NPM_FAILS:-}" ]; then
  echo "npm ERR! code SELF_SIGNED_CERT_IN_CHAIN"
  echo "npm ERR! errno SELF_SIGNED_CERT_IN_CHAIN"
  echo "npm ERR! request to https://registry.npmjs.org/puppeteer-core failed, reason: self-signed certificate in certificate chain"
  exit 1
fi
mkdir -p "\$3/node_modules/puppeteer-core"
NPM
chmod +x "$scratch/bin/npm"

# One run of the install phase's fetch; leaves its status, its standard error and how many
# times npm ci ran in all.
fetch() {
  status=0
  (cd "$tree" && PATH="$scratch/bin:$PATH" "$BASH" -c \
    'source "$1/scripts/lib/common.sh"; fetch_browser_packages' scripts/test "$source") \
    2>"$scratch/stderr" >/dev/null || status=$?
  runs=$(cat "$scratch/npm.log" 2>/dev/null | wc -l)
}

# A proxy that intercepts TLS: one line with npm's error and the way to give npm the proxy's
# certificate, status 1; the next run tries again.
NPM_FAILS=1 fetch
[ "$status" -eq 1 ] || fail "a failed fetch ended with status $status, not 1"
[ "$(grep -c . "$scratch/stderr")" -eq 2 ] && [ "$(head -n 1 "$scratch/stderr")" = \
  "Fetching the browser tests' npm packages from https://registry.npmjs.org/ (log: build/browser-packages/npm.log)" ] ||
  fail "a failed fetch said more or less than where it fetched from and why it failed: $(cat "$scratch/stderr")"
grep -q "SELF_SIGNED_CERT_IN_CHAIN.*npm config set cafile" "$scratch/stderr" ||
  fail "a failed fetch does not name npm's error and the cafile setting: $(cat "$scratch/stderr")"

# Then fetched once, and not again while the lock file stays as it is.
for want in 2 2; do
  fetch
  [ "$status" -eq 0 ] || fail "the fetch failed: $(cat "$scratch/stderr")"
  [ "$runs" -eq "$want" ] || fail "npm ci ran $runs times in all, not $want"
done
[ -d "$tree/build/browser-packages/node_modules/puppeteer-core" ] || fail "the packages are not in build/browser-packages"
[ ! -s "$scratch/stderr" ] || fail "a run with the packages in place said: $(cat "$scratch/stderr")"

# A changed lock file is fetched afresh.
echo " " >>"$tree/tests/web/package-lock.json"
fetch
[ "$status" -eq 0 ] && [ "$runs" -eq 3 ] || fail "after the lock file changed: status $status, npm ci ran $runs times"

[ "$failures" -eq 0 ]
