#!/usr/bin/env bash
# How the scripts install what is missing, with stand-ins for id, sudo and apt-get on a PATH
# of their own: as root apt-get runs directly; otherwise through sudo, which empties the
# environment as sudo does, and the noninteractive setting must still reach apt-get; without
# sudo, or when sudo or apt-get fails, the script stops with one line that names the
# packages and how to install them, and status 1. Nothing is installed for real.
# Usage: install_missing_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A package that is never installed, and one that always is.
missing=pomalune-test-not-a-package
present=bash

# One case: the user id that `id -u` gives, what sudo does (absent, passes or refuses) and
# what apt-get does (succeeds or fails). Leaves the status, standard error, and each apt-get
# call as a line "DEBIAN_FRONTEND=... arguments" in $scratch/apt.log.
run_case() {
  local uid=$1 sudo=$2 apt=$3 package=$4
  local bin=$scratch/bin
  rm -rf "$bin" "$scratch/apt.log"
  mkdir "$bin"
  local tool
  for tool in dpkg-query grep env; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
  done
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  printf '#!/bin/sh\necho "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>%s\nexit %s\n' \
    "$scratch/apt.log" "$([ "$apt" = fails ] && echo 100 || echo 0)" >"$bin/apt-get"
  case $sudo in
    passes) printf '#!/bin/sh\nexec env -i PATH="$PATH" "$@"\n' >"$bin/sudo" ;;
    refuses) printf '#!/bin/sh\necho "sudo: you may not run this" >&2\nexit 1\n' >"$bin/sudo" ;;
  esac
  chmod +x "$bin/id" "$bin/apt-get"
  [ ! -e "$bin/sudo" ] || chmod +x "$bin/sudo"
  touch "$scratch/apt.log"
  status=0
  PATH=$bin "$BASH" -c 'source "$1/scripts/lib/common.sh"; install_missing bash "$2"' \
    scripts/run "$source" "$package" 2>"$scratch/stderr" >/dev/null || status=$?
}

hint="scripts/run needs Debian packages that are not installed; as root, run: apt-get install --no-install-recommends $missing"

# Nothing missing: nothing to run, whoever runs it.
run_case 1000 absent succeeds "$present"
[ "$status" -eq 0 ] && [ ! -s "$scratch/apt.log" ] && [ ! -s "$scratch/stderr" ] ||
  fail "with nothing missing: status $status, apt-get '$(cat "$scratch/apt.log")', '$(cat "$scratch/stderr")'"

# As root, and as a user through sudo: apt-get updates, then installs the missing package
# alone, noninteractive, waiting for the package system's lock.
for uid in 0 1000; do
  run_case "$uid" passes succeeds "$missing"
  want="DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600 -qq update
DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600 -qq install -y --no-install-recommends $missing"
  [ "$status" -eq 0 ] || fail "user $uid: status $status: $(cat "$scratch/stderr")"
  [ "$(cat "$scratch/apt.log")" = "$want" ] ||
    fail "user $uid: apt-get was called as '$(cat "$scratch/apt.log")', not '$want'"
done

# Stopped with the one line: without sudo (and apt-get never tried), with a sudo that
# refuses, and when apt-get fails.
for what in "1000 absent succeeds" "1000 refuses succeeds" "0 absent fails"; do
  read -r uid sudo apt <<<"$what"
  run_case "$uid" "$sudo" "$apt" "$missing"
  [ "$status" -eq 1 ] || fail "user $uid, sudo $sudo, apt-get $apt: status $status, not 1"
  [ "$(tail -n 1 "$scratch/stderr")" = "$hint" ] ||
    fail "user $uid, sudo $sudo, apt-get $apt: the last line is not the hint: $(cat "$scratch/stderr")"
  if [ "$sudo" = absent ] && [ "$uid" != 0 ]; then
    [ "$(cat "$scratch/stderr")" = "$hint" ] || fail "without sudo: more than the hint: $(cat "$scratch/stderr")"
    [ ! -s "$scratch/apt.log" ] || fail "without sudo apt-get ran: $(cat "$scratch/apt.log")"
  fi
done

[ "$failures" -eq 0 ]
