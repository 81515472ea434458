#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what a desktop finds there: the
# program, a menu entry that points at it and at its icon, the icons at every size, metainfo
# that describes this version and its licences, the licences themselves, and a manual page
# that renders cleanly.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/pomalune.desktop
metainfo=$prefix/share/metainfo/io.github.pomalune.Pomalune.metainfo.xml
manpage=$prefix/share/man/man6/pomalune.6.gz

[ -x "$prefix/bin/pomalune" ] || fail "bin/pomalune is not an installed program"
for f in "$desktop" "$metainfo" "$manpage"; do
  [ -f "$f" ] || fail "${f#"$prefix"/} is not installed"
done

# The menu entry: valid, and every key the desktop relies on names what is installed.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the entry"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
while IFS= read -r line; do
  grep -qxF -- "$line" "$desktop" || fail "the desktop entry lacks '$line'"
done <<'EOF'
Type=Application
Name=Pomalune
Exec=pomalune
Icon=pomalune
Terminal=false
Categories=Game;ArcadeGame;
StartupWMClass=pomalune
EOF
grep -q '^Comment=..' "$desktop" || fail "the desktop entry has no comment"

# The icons: one PNG of each size, where the hicolor theme looks for Icon=pomalune. Each
# installed icon is the one drawn into data/icons/.
for n in 16 32 48 64 128 256; do
  icon=share/icons/hicolor/${n}x${n}/apps/pomalune.png
  if [ ! -f "$prefix/$icon" ]; then
    fail "$icon is not installed"
    continue
  fi
  file -b "$prefix/$icon" | grep -q "^PNG image data, $n x $n," ||
    fail "$icon is not a $n x $n PNG: $(file -b "$prefix/$icon")"
  cmp -s "$prefix/$icon" "$source/data/icons/hicolor/${n}x${n}/apps/pomalune.png" ||
    fail "$icon differs from data/icons/"
done

# The metainfo: valid offline with no error or warning even to the pedantic checks,
# launching the installed entry, giving the licences, and its newest release is the version
# being built.
out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
  fail "appstreamcli rejects the metainfo: $out"
grep -qF '<launchable type="desktop-id">pomalune.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch pomalune.desktop"
grep -qF '<project_license>MIT AND OFL-1.1</project_license>' "$metainfo" ||
  fail "the metainfo does not give the game's licences"
! grep -qE '^[EW]:' <<<"$out" || fail "appstreamcli has errors or warnings: $out"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
[ "$newest" = "$version" ] ||
  fail "the metainfo's newest release is '$newest', the build's version is '$version'"

# The licences: the game's own and the font's, with the font's copyright lines, in Debian's
# machine-readable form.
copyright=$prefix/share/doc/pomalune/copyright
if [ -f "$copyright" ]; then
  for line in \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "Copyright: 2026 The Pomalune developers" "License: MIT" "License: OFL-1.1" \
    " Copyright (c) 2012 Red Hat, Inc. with Reserved Font Name Liberation." \
    " Permission is hereby granted, free of charge, to any person obtaining a copy" \
    " SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007"; do
    grep -qxF -- "$line" "$copyright" || fail "the copyright file lacks '$line'"
  done
  # Paragraphs part at empty lines; an empty line inside a text would start one with a
  # continuation line.
  awk 'prev == "" && /^ / { bad = 1 } { prev = $0 } END { exit bad }' "$copyright" ||
    fail "a licence text in the copyright file has an empty line"
  ! grep -q ' $' "$copyright" || fail "the copyright file has trailing spaces"
else
  fail "share/doc/pomalune/copyright is not installed"
fi

# The manual page: renders without a warning and says what the game is, its keys, its
# exit status and this version.
err=$(mktemp)
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>"$err") ||
  fail "man cannot render the page"
[ ! -s "$err" ] || fail "man warns: $(cat "$err")"
rm -f "$err"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS"; do
  grep -qx "$heading" <<<"$text" || fail "the manual page has no $heading section"
done
for word in Left Right Space Enter "Pomalune $version"; do
  grep -qF "$word" <<<"$text" || fail "the manual page does not mention '$word'"
done

[ "$failures" -eq 0 ]
