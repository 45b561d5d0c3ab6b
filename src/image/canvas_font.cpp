/*
 * Builds the QFont for a typeface name and point size, with the font engine prepared before the
 * font is made.
 */
#include "image/canvas_font.h"

#include "image/font_engine.h"
#include "image/text_metrics.h"
#include "qt_text.h"

namespace rsq::image {

QFont CanvasFont(std::string_view name, int points) {
  PrepareFontEngine();
  QFont font(ToQString(name));
  font.setStyleHint(QFont::SansSerif);
  // 8 points give round(8 * 96 / 72) = 11 pixels.
  font.setPixelSize(PointsToPixels(points));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  font.setKerning(false);
  return font;
}

}  // namespace rsq::image
