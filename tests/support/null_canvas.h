#pragma once

// A canvas that draws nothing, for tests that follow what a drawing does rather than its pixels:
// a test overrides what it records. Every text is 5 pixels a character wide and 10 high, so
// where a drawing puts a text does not depend on the machine's fonts.

#include <string_view>

#include "graph/canvas.h"

namespace rsq::testing_support {

class NullCanvas : public graph::Canvas {
 public:
  static constexpr int kCharacterWidth = 5;
  static constexpr int kTextHeight = 10;

  void SetBrushColor(graph::Rgb) override {}
  void SetFontName(std::string_view) override {}
  void SetFontSize(int) override {}
  void SetFontColor(graph::Rgb) override {}
  void SetPenColor(graph::Rgb) override {}

  void FillRect(int, int, int, int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void WriteText(int, int, std::string_view) override {}
  int TextWidth(std::string_view text) override {
    return kCharacterWidth * static_cast<int>(text.size());
  }
  int TextHeight(std::string_view) override { return kTextHeight; }
};

}  // namespace rsq::testing_support
