#pragma once

// The drawing surface the graphs draw on, with the semantics they rely on:
// - FillRect(left, top, right, bottom) colours columns left..right-1, rows top..bottom-1;
// - LineTo draws from the current position up to, not including, the end pixel, which becomes
//   the current position;
// - WriteText draws the glyphs in the font colour on an opaque box of the brush colour as large
//   as the text's extent, the box's top-left corner at (x, y).
// Lines are one pixel wide and solid. Brush, font and pen keep their settings from one drawing to
// the next.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace rsq::graph {

// The size of the graph image, which the drawings fill and the window shows.
inline constexpr int kImageWidth = 385;
inline constexpr int kImageHeight = 353;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What a canvas draws with. A new canvas starts with these.
struct CanvasSettings {
  Rgb brush{255, 255, 255};
  Rgb pen{0, 0, 0};
  std::string fontName = "Arial";
  int fontPoints = 8;
  Rgb fontColor{0, 0, 0};
};

// A coordinate worked out in 64 bits (a text's end, a box's far edge), held as near as an int
// can: any int is a valid coordinate, and the picture lies well inside.
constexpr int ClampToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetBrushColor(Rgb color) = 0;
  virtual void SetFontName(std::string_view name) = 0;
  virtual void SetFontSize(int points) = 0;
  virtual void SetFontColor(Rgb color) = 0;
  virtual void SetPenColor(Rgb color) = 0;

  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void WriteText(int x, int y, std::string_view text) = 0;
  virtual int TextWidth(std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;
};

}  // namespace rsq::graph
