#!/usr/bin/env bash
# The zip that players download holds one folder, pomalune-VERSION/, with pomalune.exe,
# README.txt, LICENSE.txt and FONT-LICENSE.txt and nothing else; its program is a GUI one that
# needs only Windows' own DLLs, carries no link time, loads DLLs from Windows' own folder alone,
# carries a stack protector and checked copies, and has its manifest and its version
# information, with this version and the project's name; its texts have Windows' line ends.
# Usage: zip_test.sh ZIP OBJDUMP VERSION
set -euo pipefail
zip=$1 objdump=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

top=pomalune-$version
names=$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | tr '\n' ' ')
want="$top/pomalune.exe $top/README.txt $top/LICENSE.txt $top/FONT-LICENSE.txt "
[ "$names" = "$want" ] || fail "the zip holds: $names"
python3 -m zipfile -e "$zip" "$work"
exe=$work/$top/pomalune.exe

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
# The version information's strings are UTF-16, each name followed by its value, both ended
# by a NUL and padded to four bytes.
utf16() { sed 's/./&\\x00/g' <<<"$1"; }
for pair in "CompanyName=The Pomalune developers" "ProductName=Pomalune" \
  "FileVersion=$version" "ProductVersion=$version"; do
  name=${pair%%=*} value=${pair#*=}
  grep -qaP "$(utf16 "$name")(\\x00\\x00)+$(utf16 "$value")\\x00\\x00" "$exe" ||
    fail "the version information lacks $name \"$value\""
done

for text in README.txt LICENSE.txt FONT-LICENSE.txt; do
  [ "$(grep -c $'\r$' "$work/$top/$text")" -eq "$(wc -l <"$work/$top/$text")" ] ||
    fail "$text has lines without Windows' line ends"
done
for words in F11 "Windows 10 or Windows 11" "not signed" "Pomalune $version for Windows"; do
  grep -qF "$words" "$work/$top/README.txt" || fail "README.txt does not say: $words"
done
for licence in LICENSE FONT-LICENSE; do
  cmp -s <(tr -d '\r' <"$work/$top/$licence.txt") "$(dirname "$0")/../../$licence" ||
    fail "$licence.txt differs"
done

[ "$failures" -eq 0 ]
