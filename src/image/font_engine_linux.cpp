#include <fontconfig/fontconfig.h>

#include "image/font_engine.h"

namespace rsq::image {

// Liberation Sans's own hints fit its stems to the pixel rows only, so at 9 and 11 pixels its
// two-colour glyphs sit unevenly on their whole-pixel advances ("calc ulations"). FreeType's
// autohinter fits the shapes and the advances across as well. Told before the first font of the
// graph is made; Qt asks the font configuration afresh for every face and size it opens.
void PrepareFontEngine() {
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

}  // namespace rsq::image
