#!/usr/bin/env bash
# The Debian package of the game, in two steps that share OUT_DIR:
#   package_test.sh pack BUILD_DIR OUT_DIR VERSION
#     packs the build with CPack twice, which must give the same bytes, and checks the
#     control fields, that the package holds what `cmake --install` installs with the game
#     in /usr/games, stripped, the licences and the changelog, that lintian finds nothing
#     to object to when a packager is named, and unpacks it into OUT_DIR/root as dpkg would;
#   package_test.sh run OUT_DIR XSERVER
#     checks that the package depends on SDL2, FreeType and libspng, and runs the unpacked
#     game as its menu entry does, under the X server that XSERVER (the window tests'
#     tests/window/xserver) starts, from an empty directory with an empty home:
#     its window, titled "Pomalune", of class "pomalune" and showing the menu's icon, must
#     open and stay, and SIGTERM must end the game with status 0, nothing written. Until the
#     game links SDL it opens no window, and this step exits 77 (skipped).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

pack() {
  local build=$1 out=$2 version=$3
  rm -rf "$out"
  mkdir -p "$out"
  umask 022
  # Any fixed time: every file of the package must carry it.
  export SOURCE_DATE_EPOCH=1797897600
  local stamp
  stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
  local run
  for run in first again; do
    DEBFULLNAME="Package Test" DEBEMAIL=package-test@example.org \
      cpack --config "$build/CPackConfig.cmake" -B "$out/$run" \
      >"$out/cpack.log" 2>&1 || {
      cat "$out/cpack.log" >&2
      fail "cpack failed"
      return
    }
  done
  local arch deb
  arch=$(dpkg --print-architecture)
  deb=$out/first/pomalune_${version}-1_${arch}.deb
  if [ ! -f "$deb" ]; then
    fail "cpack made no ${deb##*/}: $(ls "$out/first")"
    return
  fi
  cp "$deb" "$out/"
  deb=$out/${deb##*/}
  cmp -s "$deb" "$out/again/${deb##*/}" || fail "two runs of cpack give different packages"
  local times
  times=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
  [ "$times" = "$stamp" ] || fail "the package's files are not dated $stamp: $times"

  local field want
  while read -r field want; do
    [ "$(dpkg-deb -f "$deb" "$field")" = "$want" ] ||
      fail "$field is '$(dpkg-deb -f "$deb" "$field")', not '$want'"
  done <<FIELDS
Package pomalune
Version $version-1
Architecture $arch
Section games
FIELDS
  local depends maintainer
  depends=$(dpkg-deb -f "$deb" Depends)
  grep -q 'libc6 (>= ' <<<"$depends" || fail "Depends was not found by dpkg-shlibdeps: '$depends'"
  ! grep -q 'fonts-' <<<"$depends" || fail "Depends names a font package: '$depends'"
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  [ "$maintainer" = "Package Test <package-test@example.org>" ] ||
    fail "the Maintainer is not the builder's DEBFULLNAME and DEBEMAIL: '$maintainer'"
  dpkg-deb -f "$deb" Description | awk 'length > 79 { exit 1 }' ||
    fail "the description has lines of 80 columns or more"

  # The package holds the installed tree under /usr, file for file, with the game in
  # /usr/games, and the Debian changelog and lintian's notes besides.
  local prefix
  prefix=$(mktemp -d)
  cmake --install "$build" --prefix "$prefix" >/dev/null
  dpkg -x "$deb" "$out/root"
  diff <( (cd "$prefix" && find . -type f | sed 's|^\./bin/|./games/|'
    echo ./share/doc/pomalune/changelog.Debian.gz
    echo ./share/lintian/overrides/pomalune) | sort) \
    <(cd "$out/root/usr" && find . -type f | sort) >&2 ||
    fail "the package's files under /usr differ from what cmake --install installs"
  rm -rf "$prefix"
  [ ! -e "$out/root/usr/bin" ] || fail "the package has a /usr/bin"

  # Stripped as Debian strips: no symbols, no debugging information, no .comment.
  local kept
  kept=$(readelf -S -W "$out/root/usr/games/pomalune" |
    awk 'match($0, / \.(comment|symtab|debug_[a-z]+) /) { printf "%s", substr($0, RSTART, RLENGTH) }')
  [ -z "$kept" ] || fail "the game keeps sections that Debian strips: $kept"

  local copyright=$out/root/usr/share/doc/pomalune/copyright
  grep -q 'OFL' "$copyright" && grep -q 'Liberation' "$copyright" ||
    fail "the copyright file does not give the font's licence"
  local changelog
  changelog=$(zcat "$out/root/usr/share/doc/pomalune/changelog.Debian.gz")
  [ "$(head -n 1 <<<"$changelog")" = "pomalune ($version-1) unstable; urgency=medium" ] ||
    fail "the changelog does not start with this version: $(head -n 1 <<<"$changelog")"
  grep -qF -- " -- $maintainer  " <<<"$changelog" ||
    fail "the changelog is not signed by the Maintainer: $changelog"

  # Debian's own checks, all of them: no error and no warning.
  local report
  report=$(lintian -I --pedantic --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
}

run() {
  local out=$1 xserver=$2
  local game=$out/root/usr/games/pomalune
  if ! readelf -d "$game" | grep -q 'NEEDED.*libSDL2'; then
    echo "the game does not link SDL yet, so it opens no window: skipped" >&2
    exit 77
  fi
  local depends lib
  depends=$(dpkg-deb -f "$out"/pomalune_*.deb Depends)
  for lib in libsdl2-2.0-0 libfreetype6 libspng0; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: '$depends'"
  done

  local display=
  scratch=$(mktemp -d)
  mkdir "$scratch/home" "$scratch/cwd"
  trap 'kill ${game_pid:-} ${xserver_pid:-} 2>/dev/null; rm -rf "$scratch"' EXIT

  # The window tests' X server: it prints its display once the server takes clients.
  mkfifo "$scratch/xserver"
  "$xserver" 1280x1024x24 >"$scratch/xserver" 2>"$scratch/xserver.log" &
  xserver_pid=$!
  read -r -t 30 display _ <"$scratch/xserver" || true
  if [ -z "$display" ]; then
    fail "the X server did not start: $(cat "$scratch/xserver.log")"
    return
  fi

  # The game starts as its menu entry starts it: the entry's command, found on a user's PATH,
  # which on Debian holds /usr/games. Nothing else of the caller's environment but the
  # sanitizers' settings, when the build has them. Leaks at exit are left to the window
  # tests: here the system libraries' own would drown what this test is about.
  local command
  command=$(sed -n 's/^Exec=//p' "$out/root/usr/share/applications/pomalune.desktop")
  [ "$command" = pomalune ] || fail "the menu entry runs '$command', not the game by name"
  (cd "$scratch/cwd" && exec env -i PATH="$out/root/usr/games:/usr/bin:/bin" \
    HOME="$scratch/home" DISPLAY="$display" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    $command >"$scratch/stdout" 2>"$scratch/stderr") &
  game_pid=$!
  # Wait for the window, or for the game to give up.
  local tries=0
  until DISPLAY=$display xdotool search --name '^Pomalune$' >/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$game_pid" 2>/dev/null; then
      fail "no window named Pomalune appeared"
      break
    fi
    sleep 0.1
  done
  DISPLAY=$display xdotool search --classname '^pomalune$' >/dev/null ||
    fail "no window has the class pomalune"
  # The window's icon is the menu's 64-pixel icon, pixel for pixel: _NET_WM_ICON holds the
  # width, the height and one ARGB number a pixel.
  local wid want got
  wid=$(DISPLAY=$display xdotool search --name '^Pomalune$' | head -n 1)
  want=$(convert "$out/root/usr/share/icons/hicolor/64x64/apps/pomalune.png" RGBA:- |
    od -An -v -tu1 -w4 | awk 'BEGIN { printf "64, 64" }
      { printf ", %.0f", (($4 * 256 + $1) * 256 + $2) * 256 + $3 } END { print "" }')
  got=$(DISPLAY=$display xprop -id "${wid:-0}" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>&1 |
    sed 's/^_NET_WM_ICON = //')
  [ "$got" = "$want" ] || fail "the window's icon is not the 64-pixel icon: ${got:0:80}"
  sleep 2
  if kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid"
    local status=0
    wait "$game_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
  else
    local status=0
    wait "$game_pid" || status=$?
    fail "the game ended by itself with status $status"
  fi
  game_pid=
  [ ! -s "$scratch/stderr" ] || fail "the game wrote to standard error: $(cat "$scratch/stderr")"
  [ ! -s "$scratch/stdout" ] || fail "the game wrote to standard output: $(cat "$scratch/stdout")"
  local written
  written=$(cd "$scratch" && find cwd home -mindepth 1)
  [ -z "$written" ] || fail "the game wrote files: $written"
}

case "${1:-}" in
  pack) pack "$2" "$3" "$4" ;;
  run) run "$2" "$3" ;;
  *)
    echo "usage: package_test.sh pack BUILD_DIR OUT_DIR VERSION | run OUT_DIR XSERVER" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ]
