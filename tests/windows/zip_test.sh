#!/usr/bin/env bash
# zip_test.sh ZIP OBJDUMP: the zip that players download holds pomalune.exe, README.txt,
# LICENSE and FONT-LICENSE and nothing else, and its program is a GUI one that needs only
# Windows' own DLLs, carries no link time, and has its manifest and version information.
set -euo pipefail
zip="$1" objdump="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

names="$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }')"
[ "$names" = "$(printf 'pomalune.exe\nREADME.txt\nLICENSE\nFONT-LICENSE')" ] ||
  fail "the zip holds: $(echo $names)"
python3 -m zipfile -e "$zip" "$work"

headers="$("$objdump" -p "$work/pomalune.exe")"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"
grep -q 'Time/Date.*1970' <<<"$headers" || fail "a link time in the header"
# What the MinGW runtime, the C++ library, threads and SDL would bring as DLLs of their own.
dlls="$(sed -n 's/^\tDLL Name: //p' <<<"$headers")"
[ -n "$dlls" ] || fail "no DLLs listed"
! grep -Eiq '^(lib.*|sdl.*|.*mingw.*|.*freetype.*|zlib.*)\.dll$' <<<"$dlls" ||
  fail "needs DLLs that Windows does not have: $(grep -Ei '^(lib|sdl|zlib)' <<<"$dlls" | tr '\n' ' ')"
grep -q 'PerMonitorV2' "$work/pomalune.exe" || fail "no DPI awareness in the manifest"
# The version information's strings are UTF-16.
grep -q "$(printf 'P\0o\0m\0a\0l\0u\0n\0e\0')" "$work/pomalune.exe" || fail "no version information"

grep -q $'\r$' "$work/README.txt" || fail "README.txt without Windows' line ends"
grep -q 'F11' "$work/README.txt" || fail "README.txt does not tell the keys"
cmp -s <(tr -d '\r' <"$work/LICENSE") "$(dirname "$0")/../../LICENSE" || fail "LICENSE differs"
