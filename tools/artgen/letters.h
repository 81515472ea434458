// The device's printed capitals, drawn as rounded strokes.
#pragma once

#include <string_view>

#include "image.h"
#include "paint.h"

namespace artgen {

// Stretches text across box so that its letters span the box exactly, leaving gap pixels between
// neighbouring letters. Strokes are thickness pixels wide.
void drawLettersIn(Image& img, std::string_view text, Box box, double gap, double thickness,
                   Rgba c);

// Draws text with capitals capHeight pixels tall, centred on cx, its top at top.
void drawLettersCentred(Image& img, std::string_view text, double cx, double top, double capHeight,
                        double gap, double thickness, Rgba c);

}  // namespace artgen
