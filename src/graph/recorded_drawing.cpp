/*
 * Passes each canvas call to the target at once and keeps it as a closure that can run again on
 * another canvas. Settings and pen position are also tracked here, so that when a fill covers the
 * whole picture, StartFromSettings can replace the earlier operations with a few that restore that
 * state.
 */
#include "graph/recorded_drawing.h"

#include <cstdint>
#include <utility>

namespace rsq::graph {

void RecordingCanvas::ReplayOn(Canvas& canvas) const {
  for (const Operation& operation : operations_) operation(canvas);
}

void RecordingCanvas::MoveOnto(Canvas& target) {
  // Replaying goes straight to the new target, not through Record, so nothing is written down
  // twice.
  ReplayOn(target);
  target_ = &target;
}

void RecordingCanvas::Record(Operation operation) {
  operation(*target_);
  operations_.push_back(std::move(operation));
}

void RecordingCanvas::StartFromSettings() {
  operations_.clear();
  // Stored without being run, as the target already has these settings; captured by value, so
  // later changes don't reach it.
  operations_.push_back([settings = settings_, x = x_, y = y_](Canvas& canvas) {
    canvas.SetBrushColor(settings.brush);
    canvas.SetPenColor(settings.pen);
    canvas.SetFontColor(settings.fontColor);
    canvas.SetFontName(settings.fontName);
    canvas.SetFontSize(settings.fontPoints);
    canvas.MoveTo(x, y);
  });
}

void RecordingCanvas::SetBrushColor(Rgb color) {
  settings_.brush = color;
  Record([color](Canvas& canvas) { canvas.SetBrushColor(color); });
}

void RecordingCanvas::SetFontName(std::string_view name) {
  settings_.fontName = name;
  Record([name = std::string(name)](Canvas& canvas) { canvas.SetFontName(name); });
}

void RecordingCanvas::SetFontSize(int points) {
  settings_.fontPoints = points;
  Record([points](Canvas& canvas) { canvas.SetFontSize(points); });
}

void RecordingCanvas::SetFontColor(Rgb color) {
  settings_.fontColor = color;
  Record([color](Canvas& canvas) { canvas.SetFontColor(color); });
}

void RecordingCanvas::SetPenColor(Rgb color) {
  settings_.pen = color;
  Record([color](Canvas& canvas) { canvas.SetPenColor(color); });
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  // Right and bottom are excluded: on the 385 x 353 picture, a fill to (385, 353) starts the list
  // afresh, one to (384, 353) is just added.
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
  // Measured in the font the text was drawn in; the 64-bit sum can't overflow before it is
  // clamped.
  x_ = ClampToInt(int64_t{x} + target_->TextWidth(text));
  y_ = y;
}

}  // namespace rsq::graph
