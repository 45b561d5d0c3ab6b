#include "graph/canvas_font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>

#include "qt_text.h"

namespace rsq::graph {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Liberation Sans's own hints fit its stems to the pixel rows only, so at 9 and 11 pixels its
// two-colour glyphs sit unevenly on their whole-pixel advances ("calc ulations"). FreeType's
// autohinter fits the shapes and the advances across as well. Told before the first font of the
// graph is made; Qt asks the font configuration afresh for every face and size it opens.
void FitGlyphsAcross() {
  static const bool told = [] {
    constexpr char kRule[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="family"><string>Liberation Sans</string></test>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>)";
    return FcConfigParseAndLoadFromMemory(
               FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRule), FcFalse) == FcTrue;
  }();
  static_cast<void>(told);
}

}  // namespace

int PointsToPixels(int points) {
  const int64_t scaled = int64_t{points} * kPixelsPerInch;
  const int64_t pixels = (scaled + kPointsPerInch / 2) / kPointsPerInch;
  // A font needs a height of at least one pixel; Qt ignores anything less.
  return static_cast<int>(std::clamp<int64_t>(pixels, 1, 4096));
}

QFont CanvasFont(std::string_view name, int points) {
  FitGlyphsAcross();
  QFont font(ToQString(name));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PointsToPixels(points));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  font.setKerning(false);
  return font;
}

}  // namespace rsq::graph
