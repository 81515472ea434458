#!/usr/bin/env bash
# scripts/web on a port that something already serves on: one line that names the port and
# status 1, before anything is installed or built, and no address announced.
# Usage: web_port_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'kill "${listener:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A listener on a port of the system's choosing, which it writes once it listens.
perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0)
    or die "listen: $!\n";
  $| = 1;
  print $s->sockport, "\n";
  sleep 600;' >"$scratch/port" &
listener=$!
for _ in $(seq 300); do
  [ -s "$scratch/port" ] && break
  sleep 0.1
done
port=$(cat "$scratch/port")
[ -n "$port" ] || { echo "the listener did not start" >&2; exit 1; }

status=0
# The bound is for a script that goes on to install and build.
timeout 600 "$source/scripts/web" "$port" >"$scratch/out" 2>&1 </dev/null || status=$?
[ "$status" -eq 1 ] || fail "a busy port ended with status $status, not 1"
[ "$(wc -l <"$scratch/out")" -eq 1 ] && grep -q "port $port is in use" "$scratch/out" ||
  fail "a busy port did not give one line naming it: $(head -c 2000 "$scratch/out")"
! grep -q "Pomalune is at" "$scratch/out" || fail "a busy port was announced as the game's address"

[ "$failures" -eq 0 ]
