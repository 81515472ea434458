#!/usr/bin/env bash
# Builds the game with a broken asset bundle or font, for the tests of how it fails to start:
#   OUT_DIR/missing-picture/pomalune   the bundle lacks assets/rabbit_f2.png
#   OUT_DIR/not-png/pomalune           assets/scooter.png holds a GIF picture
#   OUT_DIR/damaged-font/pomalune      the font is the first half of FONT, which still parses
# One build tree serves them all: each configure swaps the bundle's source directory and the
# font, so only those and the program are built again. The rest of the arguments go to the
# configure.
# Usage: broken_bundle_builds.sh SOURCE_DIR OUT_DIR JOBS FONT [CMAKE_ARGS...]
set -euo pipefail
source=$1 out=$2 jobs=$3 font=$4
shift 4

# variant NAME: a copy of the shipped pictures to break, in OUT_DIR/NAME/assets.
variant() {
  rm -rf "$out/$1"
  mkdir -p "$out/$1/assets"
  cp "$source"/assets/*.png "$out/$1/assets/"
}
variant missing-picture
rm "$out/missing-picture/assets/rabbit_f2.png"
variant not-png
# A whole 1 x 1 GIF picture: a picture, but not a PNG one.
printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b' \
  >"$out/not-png/assets/scooter.png"

variant damaged-font
head -c $(($(stat -c %s "$font") / 2)) "$font" >"$out/damaged-font/font.ttf"

for name in missing-picture not-png damaged-font; do
  name_font=$font
  [ "$name" = damaged-font ] && name_font=$out/damaged-font/font.ttf
  cmake -S "$source" -B "$out/build" -G Ninja -DBUILD_TESTING=OFF -DPOMALUNE_BENCH=OFF \
    -DPOMALUNE_FUZZ=OFF "-DPOMALUNE_ASSETS_DIR=$out/$name/assets" \
    "-DPOMALUNE_FONT_FILE=$name_font" "$@" >"$out/$name/configure.log" ||
    { cat "$out/$name/configure.log" >&2; exit 1; }
  cmake --build "$out/build" --target pomalune -j "$jobs" >"$out/$name/build.log" ||
    { cat "$out/$name/build.log" >&2; exit 1; }
  cp "$out/build/pomalune" "$out/$name/pomalune"
done
