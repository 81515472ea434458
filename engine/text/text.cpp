// Text drawing: glyph outlines scaled from font units and rasterised with anti-aliased
// coverage at their fractional pen positions, kept per face so that the same texts drawn
// every frame rasterise nothing new.
#include "engine/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/out_of_memory.h"
#include "engine/text/font_data.h"
#include FT_OUTLINE_H

namespace engine {

namespace {

// One glyph's coverage at one fractional pen offset, placed relative to the whole pixel
// left of the pen on the baseline; y grows downwards.
struct Glyph {
  int left = 0, top = 0;  // the bitmap's top-left pixel
  int w = 0, h = 0;
  std::vector<std::uint8_t> coverage;  // w * h, 0 to 255
};

std::uint64_t GlyphKey(FT_UInt index, int offset64) {
  return (static_cast<std::uint64_t>(index) << 6) | static_cast<std::uint64_t>(offset64);
}

// Rasterises glyph `index` with the pen `offset64` / 64 pixel right of a pixel boundary.
Glyph Rasterise(const FontData& font, double size, FT_UInt index, int offset64) {
  Glyph g;
  FT_Face face = font.face;
  // Outlines in font units, so the scaling below is exactly linear and unhinted.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return g;
  }
  FT_Outline& outline = face->glyph->outline;
  if (outline.n_points == 0) return g;  // the space: nothing to ink
  const double unitsTo64 = size * 64.0 / face->units_per_EM;
  for (int i = 0; i < outline.n_points; ++i) {
    outline.points[i].x = std::lround(outline.points[i].x * unitsTo64) + offset64;
    outline.points[i].y = std::lround(outline.points[i].y * unitsTo64);
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const long x0 = box.xMin >> 6, y0 = box.yMin >> 6;  // floor, in whole pixels
  const long x1 = (box.xMax + 63) >> 6, y1 = (box.yMax + 63) >> 6;
  // A size that blows a glyph up past a screen is not one this game draws.
  if (x1 <= x0 || y1 <= y0 || x1 - x0 > 4096 || y1 - y0 > 4096) return g;
  g.w = static_cast<int>(x1 - x0);
  g.h = static_cast<int>(y1 - y0);
  g.left = static_cast<int>(x0);
  g.top = -static_cast<int>(y1);
  g.coverage.assign(static_cast<std::size_t>(g.w) * g.h, 0);
  FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(g.h);
  bitmap.width = static_cast<unsigned>(g.w);
  bitmap.pitch = g.w;  // the first row is the top one
  bitmap.buffer = g.coverage.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(font.library, &outline, &bitmap) != 0) g = Glyph{};
  return g;
}

std::uint8_t Channel(unsigned ink, unsigned old, unsigned cov, unsigned alpha) {
  // new = ink * cov + old * (1 - alpha * cov), in 255ths; both terms together never pass 255.
  const unsigned num = ink * cov * 255 + old * (255 * 255 - alpha * cov);
  return static_cast<std::uint8_t>(std::min(255u, (num + 255 * 255 / 2) / (255 * 255)));
}

// A pixel's four channels 16 bits apart, so that one sum works all of them.
std::uint64_t Spread(Rgba p) {
  return std::uint64_t{p.r} | (std::uint64_t{p.g} << 16) | (std::uint64_t{p.b} << 32) |
         (std::uint64_t{p.a} << 48);
}

// An opaque ink, spread, at coverage `cov` over `old`: what Channel gives with an alpha of 255.
// There the sum is 255 X with X = ink * cov + old * (255 - cov), so the channel is
// (X + 127) / 255, which for any v below 65536 is (v + 1 + v / 256) / 256. No channel's sum
// passes 65,407, so none carries into the next.
Rgba OverOpaque(std::uint64_t ink, Rgba old, unsigned cov) {
  constexpr std::uint64_t ones = 0x0001000100010001u, low = 0x00ff00ff00ff00ffu;
  const std::uint64_t v = ink * cov + Spread(old) * (255 - cov) + ones * 127;
  const std::uint64_t q = ((v + ones + ((v >> 8) & low)) >> 8) & low;
  return {static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(q >> 16),
          static_cast<std::uint8_t>(q >> 32), static_cast<std::uint8_t>(q >> 48)};
}

void Stamp(Image& dst, const Glyph& g, long long ox, long long oy, Rgba ink) {
  // The columns that land inside the image, the same for every row.
  const long long x0 = ox + g.left;
  const int i0 = static_cast<int>(std::clamp<long long>(-x0, 0, g.w));
  const int i1 = static_cast<int>(std::clamp<long long>(dst.w - x0, i0, g.w));
  if (i0 == i1) return;
  const bool opaque = ink.a == 255;
  const std::uint64_t spread = Spread(ink);
  for (int j = 0; j < g.h; ++j) {
    const long long y = oy + g.top + j;
    if (y < 0 || y >= dst.h) continue;
    const std::uint8_t* coverage = &g.coverage[static_cast<std::size_t>(j) * g.w];
    Rgba* d = &dst.At(static_cast<int>(x0 + i0), static_cast<int>(y));
    for (int i = i0; i < i1; ++i, ++d) {
      const unsigned cov = coverage[i];
      if (cov == 0) continue;
      if (opaque) {
        *d = cov == 255 ? ink : OverOpaque(spread, *d, cov);
        continue;
      }
      *d = {Channel(ink.r, d->r, cov, ink.a), Channel(ink.g, d->g, cov, ink.a),
            Channel(ink.b, d->b, cov, ink.a), Channel(ink.a, d->a, cov, ink.a)};
    }
  }
}

// Whole-pixel placement of a text position: a half goes up. Far-off positions are pinned
// well outside any image, where they draw nothing.
long long WholePixel(double v) {
  return static_cast<long long>(std::clamp(std::floor(v + 0.5), -1e12, 1e12));
}

}  // namespace

struct GlyphCache {
  std::unordered_map<std::uint64_t, Glyph> glyphs;
};

std::shared_ptr<GlyphCache> NewGlyphCache() {
  return std::make_shared<GlyphCache>();
}

Status CheckFace(const Face& face) {
  if (!face.Valid()) return Fail("no font");
  const FontData& font = *face.Source().data;
  FT_Face ft = font.face;
  const FT_BBox bounds = ft->bbox;  // the font's own bounds of all its glyphs, in font units
  for (char c = ' '; c <= '~'; ++c) {
    const std::string which = std::string("the glyph of '") + c + "'";
    const FT_UInt index = FT_Get_Char_Index(ft, static_cast<unsigned char>(c));
    if (index == 0) return Fail(std::string("no glyph for '") + c + "'");
    if (FT_Error e =
            FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
      return Fail(which + " does not load: " + FreeTypeMessage(e));
    }
    if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return Fail(which + " is not an outline");
    if (c == ' ') continue;  // the one character without ink
    FT_BBox box;
    FT_Outline_Get_CBox(&ft->glyph->outline, &box);
    if (ft->glyph->outline.n_points == 0) return Fail(which + " is empty");
    if (box.xMin < bounds.xMin || box.yMin < bounds.yMin || box.xMax > bounds.xMax ||
        box.yMax > bounds.yMax) {
      return Fail(which + " reaches outside the font's bounds");
    }
    auto [it, fresh] = face.Cache().glyphs.try_emplace(GlyphKey(index, 0));
    if (fresh) it->second = Rasterise(font, face.Size(), index, 0);
    const std::vector<std::uint8_t>& ink = it->second.coverage;
    if (std::all_of(ink.begin(), ink.end(), [](std::uint8_t v) { return v == 0; })) {
      return Fail(which + " draws nothing");
    }
  }
  return {};
}

std::size_t CachedGlyphs(const Face& face) {
  return face.Valid() ? face.Cache().glyphs.size() : 0;
}

void DrawText(Image& dst, std::string_view text, const Face& face, double x, double y, Rgba c,
              double lineSpacing) {
  if (!face.Valid() || std::isnan(x) || std::isnan(y) || std::isnan(lineSpacing)) return;
  const Making making("the glyphs of a text");
  BeginWrite(dst);
  const FontData& font = *face.Source().data;
  GlyphCache& cache = face.Cache();
  const Rgba ink = Premultiply(c);
  const long long ox = WholePixel(x);
  const long long top = WholePixel(y);
  const long long baseline = static_cast<long long>(std::floor(face.Ascent()));
  double pen = 0;
  long long lineTop = top;
  int line = 0;
  while (!text.empty()) {
    const char32_t ch = NextCodepoint(text);
    if (ch == U'\n') {
      pen = 0;
      ++line;
      lineTop = top + WholePixel(line * lineSpacing);
      continue;
    }
    const Face::CharInfo& info = face.Char(ch);
    const FT_UInt index = info.glyph;
    // Advances are whole 64ths, so the pen splits exactly into a pixel and an offset.
    const long long pen64 = std::llround(pen * 64);
    const long long whole = pen64 >= 0 ? pen64 / 64 : -((63 - pen64) / 64);
    const int offset64 = static_cast<int>(pen64 - whole * 64);
    auto [it, fresh] = cache.glyphs.try_emplace(GlyphKey(index, offset64));
    if (fresh) it->second = Rasterise(font, face.Size(), index, offset64);
    Stamp(dst, it->second, ox + whole, lineTop + baseline, ink);
    pen += info.advance;
  }
}

}  // namespace engine
