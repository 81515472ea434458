#!/usr/bin/env bash
# The zip that players download holds pomalune.exe, README.txt, LICENSE and FONT-LICENSE and
# nothing else, and its program is a GUI one that needs only Windows' own DLLs, carries no
# link time, loads DLLs from Windows' own folder alone, carries a stack protector and checked
# copies, and has its manifest and version information; its texts have Windows' line ends.
# Usage: zip_test.sh ZIP OBJDUMP
set -euo pipefail
zip=$1 objdump=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

names=$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | tr '\n' ' ')
[ "$names" = "pomalune.exe README.txt LICENSE FONT-LICENSE " ] || fail "the zip holds: $names"
python3 -m zipfile -e "$zip" "$work"
exe=$work/pomalune.exe

headers=$("$objdump" -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"
grep -q 'Time/Date.*1970' <<<"$headers" || fail "a link time in the header"
# What the MinGW runtime, the C++ library, threads and the libraries would bring as DLLs of
# their own, were they not linked in.
dlls=$(sed -n 's/^\tDLL Name: //p' <<<"$headers")
[ -n "$dlls" ] || fail "no DLLs listed"
foreign=$(grep -Ei '^(lib.*|sdl.*|.*mingw.*|.*freetype.*|zlib.*)\.dll$' <<<"$dlls" || true)
[ -z "$foreign" ] || fail "needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"
# Its hardening: DLLs from Windows' own folder alone, a stack protector and checked copies
# (libssp's words when either catches an overflow).
grep -q 'SetDefaultDllDirectories' <<<"$headers" || fail "does not import SetDefaultDllDirectories"
grep -qa 'stack smashing detected' "$exe" || fail "no stack protector (__stack_chk_fail)"
grep -qa 'buffer overflow detected' "$exe" || fail "no checked copies (_FORTIFY_SOURCE)"
grep -q 'PerMonitorV2' "$exe" || fail "no DPI awareness in the manifest"
# The version information's strings are UTF-16.
grep -qaP 'P\x00r\x00o\x00d\x00u\x00c\x00t\x00N\x00a\x00m\x00e\x00' "$exe" || fail "no version information"

for text in README.txt LICENSE FONT-LICENSE; do
  [ "$(grep -c $'\r$' "$work/$text")" -eq "$(wc -l <"$work/$text")" ] ||
    fail "$text has lines without Windows' line ends"
done
grep -q 'F11' "$work/README.txt" || fail "README.txt does not tell the keys"
for licence in LICENSE FONT-LICENSE; do
  cmp -s <(tr -d '\r' <"$work/$licence") "$(dirname "$0")/../../$licence" || fail "$licence differs"
done

[ "$failures" -eq 0 ]
