#include "graph/recorded_drawing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rsq::graph {

void RecordingCanvas::ReplayOn(Canvas& canvas) const {
  for (const Operation& operation : operations_) operation(canvas);
}

void RecordingCanvas::Record(Operation operation) {
  operation(target_);
  operations_.push_back(std::move(operation));
}

void RecordingCanvas::StartFromSettings() {
  operations_.clear();
  const Rgb brush = brush_;
  const Rgb pen = pen_;
  const Rgb fontColor = fontColor_;
  const std::string fontName = fontName_;
  const int fontPoints = fontPoints_;
  const int x = x_;
  const int y = y_;
  operations_.push_back([=](Canvas& canvas) {
    canvas.SetBrushColor(brush);
    canvas.SetPenColor(pen);
    canvas.SetFontColor(fontColor);
    canvas.SetFontName(fontName);
    canvas.SetFontSize(fontPoints);
    canvas.MoveTo(x, y);
  });
}

void RecordingCanvas::SetBrushColor(Rgb color) {
  brush_ = color;
  Record([color](Canvas& canvas) { canvas.SetBrushColor(color); });
}

void RecordingCanvas::SetFontName(std::string_view name) {
  fontName_ = name;
  Record([name = std::string(name)](Canvas& canvas) { canvas.SetFontName(name); });
}

void RecordingCanvas::SetFontSize(int points) {
  fontPoints_ = points;
  Record([points](Canvas& canvas) { canvas.SetFontSize(points); });
}

void RecordingCanvas::SetFontColor(Rgb color) {
  fontColor_ = color;
  Record([color](Canvas& canvas) { canvas.SetFontColor(color); });
}

void RecordingCanvas::SetPenColor(Rgb color) {
  pen_ = color;
  Record([color](Canvas& canvas) { canvas.SetPenColor(color); });
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  if (left <= 0 && top <= 0 && right >= kImageWidth && bottom >= kImageHeight) {
    StartFromSettings();
  }
  Record([=](Canvas& canvas) { canvas.FillRect(left, top, right, bottom); });
}

void RecordingCanvas::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  Record([=](Canvas& canvas) { canvas.MoveTo(x, y); });
}

void RecordingCanvas::LineTo(int x, int y) {
  x_ = x;
  y_ = y;
  Record([=](Canvas& canvas) { canvas.LineTo(x, y); });
}

void RecordingCanvas::WriteText(int x, int y, std::string_view text) {
  // Text moves the pen by the text's width on the surface drawn on; a replay moves it the same.
  Record([=, text = std::string(text)](Canvas& canvas) { canvas.WriteText(x, y, text); });
  const int64_t end = int64_t{x} + target_.TextWidth(text);
  x_ = static_cast<int>(
      std::clamp<int64_t>(end, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  y_ = y;
}

}  // namespace rsq::graph
