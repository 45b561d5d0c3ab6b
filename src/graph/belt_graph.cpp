#include <string>
#include <string_view>

#include "graph/belt_scale.h"
#include "graph/graph_colors.h"
#include "graph/graph_frame.h"
#include "graph/graphs.h"
#include "runtime/arithmetic.h"
#include "stats/number_entry.h"

namespace rsq::graph {

namespace {

constexpr int kTickLength = 4;
// The right end of a y label's box stays this far left of the y axis.
constexpr int kYLabelGap = 6;
// An x label starts this far left of its tick, whatever its width.
constexpr int kXLabelShift = 8;
constexpr int kXLabelTop = 292;
constexpr int kFirstDrawnLevel = 1;
// Level 7 stays in the grid only: the scale has no room for it.
constexpr int kLastDrawnLevel = 6;

struct Legend {
  PixelPoint position;
  Rgb color;
  std::string_view text;
};

// "Rsquare" and "certainity" as the program has always written them: users know the graph so.
constexpr Legend kRSquareLegend{{70, 50}, kWhite, "Rsquare ______"};
constexpr Legend kUpperLegend{{70, 20}, kYellow, "Upper confidence limits ______"};
constexpr Legend kLowerLegend{{70, 35}, kFuchsia, "Lower confidence limits ______"};
constexpr Legend kXAxisCaption{{250, 310}, kWhite, "Statistical certainity in %"};

// k / divisions of the way along an axis: Round(fraction * length + offset).
int32_t TickPosition(int32_t k, int32_t divisions, int32_t length, int offset) {
  const Extended fraction = CheckedDivide(k, divisions);
  return RangeChecked32(Round(fraction * length + offset));
}

void DrawYTicks(Canvas& canvas, const BeltScale& scale, char separator) {
  for (int32_t k = 0; k <= scale.YDivisions; ++k) {
    const int32_t ty = TickPosition(k, scale.YDivisions, scale.PlotHeight, kYAxisTop.y);
    canvas.MoveTo(kAxisOrigin.x, ty);
    canvas.LineTo(kAxisOrigin.x - kTickLength, ty);

    const Extended fraction = CheckedDivide(k, scale.YDivisions);
    const double drop = ToDouble(fraction * CheckedSub32(scale.YMax, scale.YMin));
    // Extended to the end: 0.715 must not become the double just below it.
    const Extended value = (static_cast<Extended>(scale.YMax) - drop) / 100;
    const std::string label = TickLabelText(value, scale.YDecimals, separator);
    const int32_t width = canvas.TextWidth(label);
    const int32_t height = canvas.TextHeight(label);
    const int32_t x = CheckedSub32(CheckedSub32(kAxisOrigin.x, width), kYLabelGap);
    const int32_t y = RangeChecked32(CheckedSub64(ty, Round(static_cast<Extended>(height) * 0.5)));
    canvas.WriteText(x, y, label);
  }
}

void DrawXTicks(Canvas& canvas, const BeltScale& scale, char separator) {
  for (int32_t j = 0; j <= scale.XDivisions; ++j) {
    const int32_t tx = TickPosition(j, scale.XDivisions, scale.PlotWidth, kAxisOrigin.x);
    canvas.MoveTo(tx, kAxisOrigin.y);
    canvas.LineTo(tx, kAxisOrigin.y + kTickLength);

    const int32_t span = CheckedMul32(j, CheckedSub32(scale.XMax, scale.XMin));
    const Extended percentage = scale.XMin + CheckedDivide(span, scale.XDivisions);
    const int32_t x =
        TickPosition(j, scale.XDivisions, scale.PlotWidth, kAxisOrigin.x - kXLabelShift);
    canvas.WriteText(x, kXLabelTop, TickLabelText(percentage, scale.XDecimals, separator));
  }
}

// One segment of each limit line per pair of neighbouring levels.
void DrawBelt(Canvas& canvas, const BeltScale& scale, const BeltLimits& table,
              const LevelLabelSource& levelLabel, DecimalSeparator& separator) {
  for (int32_t i = kFirstDrawnLevel; i < kLastDrawnLevel; ++i) {
    // The grid's label text read back, not a number of our own: the conversion follows the
    // decimal separator, and under a comma it switches the separator to a point.
    const int32_t x1 = XOfPercentage(scale, StringToFloat(levelLabel(i), separator));
    int32_t y1 = YOfRSquare(scale, table.LowerRSquare[i]);
    const int32_t next = CheckedAdd32(i, 1);
    const int32_t x2 = XOfPercentage(scale, StringToFloat(levelLabel(next), separator));
    int32_t y2 = YOfRSquare(scale, table.LowerRSquare[next]);
    canvas.SetPenColor(kFuchsia);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);

    y1 = YOfRSquare(scale, table.UpperRSquare[i]);
    y2 = YOfRSquare(scale, table.UpperRSquare[next]);
    canvas.SetPenColor(kYellow);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  }
}

void DrawRSquareLine(Canvas& canvas, const BeltScale& scale, double rSquare) {
  const int32_t x1 = XOfPercentage(scale, scale.XMin);
  const int32_t y1 = YOfRSquare(scale, rSquare);
  const int32_t x2 = XOfPercentage(scale, scale.XMax);
  const int32_t y2 = YOfRSquare(scale, rSquare);
  canvas.SetFontColor(kWhite);
  canvas.SetPenColor(kWhite);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

void DrawLegend(Canvas& canvas, const Legend& legend) {
  canvas.SetFontColor(legend.color);
  canvas.WriteText(legend.position.x, legend.position.y, legend.text);
}

// After the lines, so each legend's box hides the lines beneath it.
void DrawLegends(Canvas& canvas) {
  DrawLegend(canvas, kRSquareLegend);
  DrawLegend(canvas, kUpperLegend);
  DrawLegend(canvas, kLowerLegend);
  DrawLegend(canvas, kXAxisCaption);
}

}  // namespace

void DrawBeltGraph(Canvas& canvas, const Belt& belt, const LevelLabelSource& levelLabel,
                   DecimalSeparator& separator) {
  DrawGraphFrame(canvas, kDarkBlue);
  const BeltScale scale = FitBeltScale(belt);
  DrawAxes(canvas);
  canvas.SetFontColor(kWhite);
  // The tick labels take the mark as it is before the belt reads the labels back.
  DrawYTicks(canvas, scale, separator.Mark());
  DrawXTicks(canvas, scale, separator.Mark());
  DrawBelt(canvas, scale, belt.BeltTable, levelLabel, separator);
  DrawRSquareLine(canvas, scale, belt.RSquareValue);
  DrawLegends(canvas);
}

}  // namespace rsq::graph
