#!/usr/bin/env bash
# The game's library stands alone: a program that links only pomalune_game (game_library_alone.cpp),
# linked with every library named kept, plays and draws, and needs no window system.
set -uo pipefail
program="$1"
source "$(dirname "$0")/checks.sh"

"$program" || fail "the program of the game's library alone did not play"
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}')
[ -n "$needed" ] || fail "objdump lists nothing that the program needs"
for lib in $needed; do
  case "$lib" in
    libSDL2* | libX11* | libXext* | libxcb* | libwayland* | libGL* | libEGL*)
      fail "the game's library alone needs $lib" ;;
  esac
done
exit $((failures > 0))
