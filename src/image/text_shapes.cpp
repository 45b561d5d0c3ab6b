#include "image/text_shapes.h"

#include <QFontMetrics>
#include <QPointF>
#include <QString>
#include <cmath>

#include "image/canvas_font.h"
#include "qt_text.h"

namespace rsq::image {

namespace {

// The two drawings write 28 texts in 7 points and a title in 8. Twice that keeps a redraw's
// texts and the labels of the belt before; past it, laying out 30 texts again costs little.
constexpr size_t kMostShapesPerFont = 64;
constexpr size_t kMostFonts = 2;

// The glyphs' x positions on whole pixels, each advance rounded on its own; returns the sum.
int PlaceOnWholePixels(const QRawFont& font, const QList<quint32>& glyphs,
                       QList<QPointF>& positions) {
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
  int x = 0;
  for (const QPointF& advance : advances) {
    positions.append(QPointF(x, 0));
    x += static_cast<int>(std::lround(advance.x()));
  }
  return x;
}

}  // namespace

TextShapes::TextShapes(double deviceRatio) : deviceRatio_(deviceRatio) {}

void TextShapes::SelectFont(std::string_view name, int points) {
  if (name == selectedName_ && points == selectedPoints_) return;
  selectedName_ = name;
  selectedPoints_ = points;
  selected_ = nullptr;
}

int TextShapes::Height() { return Selected().height; }

int TextShapes::Ascent() { return Selected().ascent; }

const TextShapes::Shape& TextShapes::ShapeOf(std::string_view text) {
  FontShapes& font = Selected();
  if (const auto known = font.shapes.find(text); known != font.shapes.end()) {
    return known->second;
  }
  if (font.shapes.size() >= kMostShapesPerFont) font.shapes.clear();
  const QString string = ToQString(text);
  Shape shape;
  QList<QPointF> positions;
  shape.width = PlaceOnWholePixels(font.font, font.font.glyphIndexesForString(string), positions);
  // Each glyph of the larger font stands where its glyph at the picture's size stands, scaled:
  // the same text as at 100 %, never wider than its scaled box.
  for (QPointF& position : positions) position.setX(std::round(position.x() * deviceRatio_));
  shape.glyphs.setRawFont(font.deviceFont);
  shape.glyphs.setGlyphIndexes(font.deviceFont.glyphIndexesForString(string));
  shape.glyphs.setPositions(positions);
  return font.shapes.emplace(std::string(text), std::move(shape)).first->second;
}

TextShapes::FontShapes& TextShapes::Selected() {
  if (selected_ != nullptr) return *selected_;
  for (const auto& font : fonts_) {
    if (font->name == selectedName_ && font->points == selectedPoints_) {
      selected_ = font.get();
      return *selected_;
    }
  }
  if (fonts_.size() >= kMostFonts) fonts_.clear();
  const QFont font = CanvasFont(selectedName_, selectedPoints_);
  const QFontMetrics metrics(font);
  const QRawFont raw = QRawFont::fromFont(font);
  QRawFont device = raw;
  if (deviceRatio_ != 1.0) device.setPixelSize(raw.pixelSize() * deviceRatio_);
  fonts_.push_back(std::make_unique<FontShapes>(FontShapes{
      selectedName_, selectedPoints_, raw, device, metrics.ascent(), metrics.height(), {}}));
  selected_ = fonts_.back().get();
  return *selected_;
}

}  // namespace rsq::image
