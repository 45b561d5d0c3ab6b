/*
 * Keeps laid-out texts in two levels: a list of fonts, each with a map from text to shape.
 * SelectFont only notes the name and size; Selected finds or makes the font when Height or ShapeOf
 * needs it. A reference from ShapeOf holds until that font's map or the font list is emptied,
 * which a later call may do.
 */
#include "graph/text_shapes.h"

#include <QFontMetrics>
#include <QString>
#include <QTextLayout>

#include "graph/canvas_font.h"
#include "graph/qt_text.h"

namespace rsq::graph {

namespace {

constexpr size_t kMostShapesPerFont = 512;
constexpr size_t kMostFonts = 16;

TextShapes::Shape LayOut(const QFont& font, std::string_view text) {
  const QString string = ToQString(text);
  QTextLayout layout(string, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  return {layout.glyphRuns(), QFontMetrics(font).horizontalAdvance(string)};
}

}  // namespace

void TextShapes::SelectFont(std::string_view name, int points) {
  if (name == selectedName_ && points == selectedPoints_) return;
  selectedName_ = name;
  selectedPoints_ = points;
  selected_ = nullptr;
}

int TextShapes::Height() { return Selected().height; }

const TextShapes::Shape& TextShapes::ShapeOf(std::string_view text) {
  FontShapes& font = Selected();
  if (const auto known = font.shapes.find(text); known != font.shapes.end()) {
    return known->second;
  }
  // The 513th different text finds 512 kept and drops them all, so the map never grows past the
  // limit.
  if (font.shapes.size() >= kMostShapesPerFont) font.shapes.clear();
  return font.shapes.emplace(std::string(text), LayOut(font.font, text)).first->second;
}

TextShapes::FontShapes& TextShapes::Selected() {
  if (selected_ != nullptr) return *selected_;
  for (const auto& font : fonts_) {
    if (font->name == selectedName_ && font->points == selectedPoints_) {
      selected_ = font.get();
      return *selected_;
    }
  }
  // Reached only while selected_ is null, so no pointer to a freed font is left behind.
  if (fonts_.size() >= kMostFonts) fonts_.clear();
  const QFont font = CanvasFont(selectedName_, selectedPoints_);
  const QFontMetrics metrics(font);
  fonts_.push_back(std::make_unique<FontShapes>(
      FontShapes{selectedName_, selectedPoints_, font, metrics.height(), {}}));
  selected_ = fonts_.back().get();
  return *selected_;
}

}  // namespace rsq::graph
