#!/usr/bin/env bash
# scripts/release in a tree whose change is not committed, and in a copy of the source
# without git: one line that says why and status 1, before anything is installed or built.
# The sizes it writes into docs/performance.md are no such change.
# Usage: release_refused_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  echo "the source is not a git clone" >&2
  exit 77
fi

# refused WHAT DIR PATTERN: scripts/release in DIR stops with one line matching PATTERN.
refused() {
  local what=$1 dir=$2 pattern=$3 status=0
  # The bound is for a script that goes on to install and build.
  timeout 600 "$dir/scripts/release" >"$scratch/out" 2>&1 </dev/null || status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
  [ "$(wc -l <"$scratch/out")" -eq 1 ] && grep -qE "$pattern" "$scratch/out" ||
    fail "$what: not one line that says why: $(head -c 2000 "$scratch/out")"
}

# A clone of the committed tree, which git keeps apart from the source's own.
git clone -q --no-hardlinks "$source" "$scratch/clone"
clone=$scratch/clone
echo "changed" >>"$clone/NEWS"
refused "a changed file" "$clone" "1 file changed or not committed.*commit or stash"
git -C "$clone" checkout -q -- NEWS
touch "$clone/new-file"
echo "| sizes |" >>"$clone/docs/performance.md"
refused "a new file, with the sizes changed" "$clone" "1 file changed or not committed"

rm -rf "$clone/.git"
refused "no git" "$clone" "needs a git clone"

[ "$failures" -eq 0 ]
