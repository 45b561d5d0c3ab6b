#pragma once

// A canvas that passes every operation on to the surface it stands in front of and writes it
// down, so that the picture the window shows can be drawn again on another surface (a file, the
// clipboard) exactly as shown, a drawing that failed half-way included. Running the drawing again
// instead would read the grid again and could switch the window's decimal separator.
//
// What is kept starts at the last fill of the whole picture, which hides everything before it,
// with the settings in force at that moment.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/canvas.h"

namespace rsq::graph {

class RecordingCanvas final : public Canvas {
 public:
  explicit RecordingCanvas(Canvas& target) : target_(&target) {}

  // Draws the picture as far as it has been drawn on `canvas`, a new surface (white, with
  // CanvasSettings' defaults), and leaves it with the settings and pen position the drawing left.
  void ReplayOn(Canvas& canvas) const;
  // Replays the picture onto `target`, a new surface, and draws on it from then on: the next
  // drawing goes on there as it would have on the surface before.
  void MoveOnto(Canvas& target);

  void SetBrushColor(Rgb color) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void SetFontColor(Rgb color) override;
  void SetPenColor(Rgb color) override;

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override { return target_->TextWidth(text); }
  int TextHeight(std::string_view text) override { return target_->TextHeight(text); }

 private:
  using Operation = std::function<void(Canvas&)>;

  void Record(Operation operation);
  // The settings of the surface now, as operations that restore them.
  void StartFromSettings();

  Canvas* target_;
  std::vector<Operation> operations_;
  // Those of the surface drawn on, which started with the defaults.
  CanvasSettings settings_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace rsq::graph
