#pragma once

// What the empty graph and the belt graph share: the frame (white ground, silver border with
// title and footer, plot area) and the two axes meeting at the origin.

#include <string>
#include <string_view>

#include "graph/canvas.h"

namespace rsq::graph {

struct PixelPoint {
  int x;
  int y;
};

struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;
};

inline constexpr PixelRect kBorderRect{0, 0, 385, 350};
inline constexpr PixelRect kPlotArea{20, 19, 370, 330};
inline constexpr PixelPoint kTitlePosition{30, 3};
inline constexpr PixelPoint kFooterPosition{20, 332};
inline constexpr PixelPoint kAxisOrigin{50, 280};
inline constexpr PixelPoint kYAxisTop{50, 50};
inline constexpr PixelPoint kXAxisEnd{350, 280};

inline constexpr std::string_view kGraphFontName = "Arial";
inline constexpr int kTitlePoints = 8;
inline constexpr int kTextPoints = 7;

// "Rsquare" unhyphenated, as the program has always written it: users know the graph so.
inline constexpr std::string_view kGraphTitle = "Confidence belt of Rsquare";

// "R-square calculator at " and the web address the build was configured with, as one text.
const std::string& FooterText();

// Ground, border with title and footer, and the plot area in the given colour; leaves a white
// pen, the plot colour as brush and 7-point black "Arial".
void DrawGraphFrame(Canvas& canvas, Rgb plotColor);

// The y axis up from the origin, then the x axis to the right, with the current pen.
void DrawAxes(Canvas& canvas);

}  // namespace rsq::graph
