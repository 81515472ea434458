#!/usr/bin/env bash
# How the scripts install what is missing, with stand-ins for id, sudo and apt-get on a PATH
# of their own: as root apt-get runs directly; otherwise through sudo, which empties the
# environment as sudo does, and the noninteractive setting must still reach apt-get; without
# sudo, or when sudo or apt-get fails, the script stops with one line that names the
# packages and how to install them, and status 1. A package named twice is installed once.
# apt's own output goes to a log; the terminal gets one line with the count and the size, and
# a line now and then while apt works. Nothing is installed for real.
# Usage: install_missing_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A package that is never installed, and one that always is.
missing=pomalune-test-not-a-package
present=bash

# One case: the user id that `id -u` gives, what sudo does (absent, passes or refuses), what
# apt-get does (succeeds or fails) and the packages asked for. Leaves the status, standard
# error, and each apt-get call as a line "DEBIAN_FRONTEND=... arguments" in $scratch/apt.log.
# The stand-in apt-get tells of 3 new packages and 26.6 MB to fetch, writes what apt and dpkg
# write to the log, and while it installs waits for the script's progress line.
run_case() {
  local uid=$1 sudo=$2 apt=$3
  shift 3
  local bin=$scratch/bin
  rm -rf "$bin" "$scratch/apt.log" "$scratch/cwd"
  mkdir "$bin" "$scratch/cwd"
  local tool
  for tool in dpkg-query grep env mkdir cat sed awk tail sleep; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
  done
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  cat >"$bin/apt-get" <<APT
#!/bin/sh
echo "DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} \$*" >>$scratch/apt.log
case "\$*" in
  *--print-uris*)
    echo "0 upgraded, 3 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 26.6 MB of archives." ;;
  *" install "*)
    echo "debconf: delaying package configuration, since apt-utils is not installed" >&2
    echo "pmstatus:$missing:50.0000:Configuring $missing (amd64)"
    for i in \$(seq 300); do
      grep -q "installing: 50 %, configuring $missing" $scratch/stderr && break
      sleep 0.1
    done ;;
esac
[ "$apt" = fails ] || exit 0
echo "E: the stand-in fails" >&2
exit 100
APT
  ln -s "$(command -v seq)" "$bin/seq"
  case $sudo in
    passes) printf '#!/bin/sh\n[ "$1" = -v ] && exit 0\nexec env -i PATH="$PATH" "$@"\n' >"$bin/sudo" ;;
    refuses) printf '#!/bin/sh\necho "sudo: you may not run this" >&2\nexit 1\n' >"$bin/sudo" ;;
  esac
  chmod +x "$bin/id" "$bin/apt-get"
  [ ! -e "$bin/sudo" ] || chmod +x "$bin/sudo"
  touch "$scratch/apt.log"
  status=0
  (cd "$scratch/cwd" && PATH=$bin "$BASH" -c 'source "$1/scripts/lib/common.sh"
    POMALUNE_PROGRESS_SECONDS=1
    shift
    install_missing "$@"' scripts/run "$source" "$@" 2>"$scratch/stderr" >/dev/null) || status=$?
}

hint="scripts/run needs Debian packages that are not installed; as root, run: apt-get install --no-install-recommends $missing"

# Nothing missing: nothing to run, whoever runs it.
run_case 1000 absent succeeds "$present"
[ "$status" -eq 0 ] && [ ! -s "$scratch/apt.log" ] && [ ! -s "$scratch/stderr" ] ||
  fail "with nothing missing: status $status, apt-get '$(cat "$scratch/apt.log")', '$(cat "$scratch/stderr")'"

# As root, and as a user through sudo, with the missing package asked for twice: apt-get
# updates, reckons what it would fetch, then installs the package once, noninteractive,
# waiting for the package system's lock. The terminal has the count and the size, a line on
# how far the install has come, and none of apt's own output: that is in the log.
lock="DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600"
for uid in 0 1000; do
  run_case "$uid" passes succeeds "$present" "$missing" "$missing"
  want="$lock -qq update
$lock --print-uris install -y --no-install-recommends $missing
$lock -qq -o APT::Status-Fd=1 install -y --no-install-recommends $missing"
  [ "$status" -eq 0 ] || fail "user $uid: status $status: $(cat "$scratch/stderr")"
  [ "$(cat "$scratch/apt.log")" = "$want" ] ||
    fail "user $uid: apt-get was called as '$(cat "$scratch/apt.log")', not '$want'"
  [ "$(head -n 1 "$scratch/stderr")" = "Installing 1 missing Debian package and 2 that they need, 26.6 MB to download (log: build/logs/install.log)" ] ||
    fail "user $uid: the first line does not count the packages: $(cat "$scratch/stderr")"
  grep -q "^  installing: 50 %, configuring $missing (amd64), [0-9]* s$" "$scratch/stderr" ||
    fail "user $uid: no line on how far the install has come: $(cat "$scratch/stderr")"
  [[ "$(tail -n 1 "$scratch/stderr")" =~ ^Installed\ in\ [0-9]+\ s$ ]] ||
    fail "user $uid: the last line is not the end of the install: $(cat "$scratch/stderr")"
  ! grep -q debconf "$scratch/stderr" || fail "user $uid: apt's output reached the terminal"
  grep -q debconf "$scratch/cwd/build/logs/install.log" || fail "user $uid: apt's output is not in the log"
done

# Stopped with the one line, which names the package once: without sudo (and apt-get never
# tried), with a sudo that refuses, and when apt-get fails, after the whole of apt's log.
for what in "1000 absent succeeds" "1000 refuses succeeds" "0 absent fails"; do
  read -r uid sudo apt <<<"$what"
  run_case "$uid" "$sudo" "$apt" "$missing" "$missing"
  [ "$status" -eq 1 ] || fail "user $uid, sudo $sudo, apt-get $apt: status $status, not 1"
  [ "$(tail -n 1 "$scratch/stderr")" = "$hint" ] ||
    fail "user $uid, sudo $sudo, apt-get $apt: the last line is not the hint: $(cat "$scratch/stderr")"
  if [ "$sudo" = absent ] && [ "$uid" != 0 ]; then
    [ "$(cat "$scratch/stderr")" = "$hint" ] || fail "without sudo: more than the hint: $(cat "$scratch/stderr")"
    [ ! -s "$scratch/apt.log" ] || fail "without sudo apt-get ran: $(cat "$scratch/apt.log")"
  fi
  if [ "$apt" = fails ]; then
    grep -q '^E: the stand-in fails$' "$scratch/stderr" ||
      fail "when apt-get fails its log is not shown: $(cat "$scratch/stderr")"
  fi
done

[ "$failures" -eq 0 ]
