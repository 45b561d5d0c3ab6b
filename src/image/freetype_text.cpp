#include "image/freetype_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

#include "graph/canvas.h"

namespace rsq::image {

namespace {

// The same loads the desktop's engine makes for two-colour glyphs on full hinting: at the
// picture's size its font configuration asks for the autohinter; the larger font it draws with at
// another device ratio is a copy of that one, made without asking, on the face's own hints.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT;
constexpr FT_Int32 kScaledLoadFlags = FT_LOAD_TARGET_MONO;

// UTF-8 to code points; a broken sequence stands for U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      points.push_back(0xFFFD);
      ++i;
      continue;
    }
    auto point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

// A length of the face's design units at a pixel size, rounded as the desktop's engine rounds:
// down to 1/64 pixel, then to the nearest whole pixel.
int DesignToPixels(long units, int pixels, int unitsPerEm) {
  const int64_t sixtyFourths = int64_t{units} * pixels * 64 / unitsPerEm;
  return static_cast<int>((sixtyFourths + 32) >> 6);
}

}  // namespace

struct FreeTypeText::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  ~Library() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// A font of the face: its measures at the picture's size and its glyphs at the device's.
struct FreeTypeText::Size {
  // A glyph's advance at the picture's size and its two-colour bitmap at the device's, rows of
  // `pitch` bytes, the leftmost pixel in the top bit. Made once: the graphs draw the same few
  // glyphs on every redraw, and hinting one takes longer than drawing it.
  struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<unsigned char> bits;
  };

  FT_Face face = nullptr;
  FT_Size pictureSize = nullptr;
  FT_Size deviceSize = nullptr;
  FT_Int32 deviceFlags = kLoadFlags;
  int ascent = 0;
  int descent = 0;
  std::map<char32_t, Glyph> glyphs;

  const Glyph& GlyphOf(char32_t point) {
    if (const auto known = glyphs.find(point); known != glyphs.end()) return known->second;
    Glyph& glyph = glyphs[point];
    const FT_UInt index = FT_Get_Char_Index(face, point);
    FT_Activate_Size(pictureSize);
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return glyph;
    glyph.advance = static_cast<int>((face->glyph->metrics.horiAdvance + 32) >> 6);
    FT_Activate_Size(deviceSize);
    if (FT_Load_Glyph(face, index, deviceFlags) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
      return glyph;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.pitch = bitmap.pitch;
    glyph.bits.assign(bitmap.buffer,
                      bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows) * bitmap.pitch);
    return glyph;
  }

  // The face's own line metrics: OS/2's, the typographic ones where the face asks for them,
  // else the Windows ones; the horizontal header's where OS/2 gives none.
  void Measure(int pixels) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    constexpr FT_UShort kUseTypoMetrics = 1 << 7;
    long up = 0;
    long down = 0;
    if (hhea != nullptr) {
      up = hhea->Ascender;
      down = -hhea->Descender;
    }
    if (os2 != nullptr && os2->version != 0xFFFF) {
      if ((os2->fsSelection & kUseTypoMetrics) != 0) {
        if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
          up = os2->sTypoAscender;
          down = -os2->sTypoDescender;
        }
      } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
      }
    }
    ascent = DesignToPixels(up, pixels, face->units_per_EM);
    descent = DesignToPixels(down, pixels, face->units_per_EM);
  }
};

FreeTypeText::FreeTypeText(std::span<const uint8_t> face, double deviceRatio)
    : library_(std::make_unique<Library>()),
      deviceRatio_(deviceRatio),
      selectedPoints_(graph::CanvasSettings{}.fontPoints) {
  if (FT_Init_FreeType(&library_->library) != 0) return;
  if (FT_New_Memory_Face(library_->library, face.data(), static_cast<FT_Long>(face.size()), 0,
                         &library_->face) != 0) {
    library_->face = nullptr;
  }
}

FreeTypeText::~FreeTypeText() = default;

bool FreeTypeText::Usable() const { return library_->face != nullptr; }

void FreeTypeText::SelectFont(std::string_view, int points) { selectedPoints_ = points; }

FreeTypeText::Size& FreeTypeText::Selected() {
  auto& size = sizes_[selectedPoints_];
  if (size) return *size;
  size = std::make_unique<Size>();
  FT_Face face = library_->face;
  size->face = face;
  if (face == nullptr) return *size;
  const int pixels = PointsToPixels(selectedPoints_);
  const auto setSize = [face](FT_Size& target, double height) {
    FT_New_Size(face, &target);
    FT_Activate_Size(target);
    FT_Set_Char_Size(face, 0, std::lround(height * 64), 0, 0);
  };
  setSize(size->pictureSize, pixels);
  setSize(size->deviceSize, pixels * deviceRatio_);
  size->deviceFlags = deviceRatio_ == 1.0 ? kLoadFlags : kScaledLoadFlags;
  size->Measure(pixels);
  return *size;
}

int FreeTypeText::Width(std::string_view text) {
  Size& size = Selected();
  int width = 0;
  if (size.face != nullptr) {
    for (const char32_t point : CodePoints(text)) width += size.GlyphOf(point).advance;
  }
  return width;
}

int FreeTypeText::Height() {
  const Size& size = Selected();
  return size.ascent + size.descent;
}

int FreeTypeText::Ascent() { return Selected().ascent; }

void FreeTypeText::DrawText(int x, int y, std::string_view text,
                            const std::function<void(int, int)>& plot) {
  Size& size = Selected();
  if (size.face == nullptr) return;
  const auto toDevice = [this](int64_t picture) {
    return static_cast<int>(std::lround(static_cast<double>(picture) * deviceRatio_));
  };
  const int baseline = toDevice(int64_t{y} + size.ascent);
  const int left = toDevice(x);
  int64_t pen = 0;  // in picture pixels: each glyph stands where it stands at 100 %
  for (const char32_t point : CodePoints(text)) {
    const Size::Glyph& glyph = size.GlyphOf(point);
    const int glyphLeft = left + toDevice(pen) + glyph.left;
    const int top = baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
      const unsigned char* bits = glyph.bits.data() + static_cast<ptrdiff_t>(row) * glyph.pitch;
      for (int column = 0; column < glyph.width; ++column) {
        if ((bits[column >> 3] & (0x80 >> (column & 7))) != 0) plot(glyphLeft + column, top + row);
      }
    }
    pen += glyph.advance;
  }
}

}  // namespace rsq::image
