/*
 * Fits the y range to a belt's limits and turns percentages and R-square values into pixels,
 * working in Extended and narrowing to double at set points before rounding.
 */
#include "graph/belt_scale.h"

#include "graph/graph_frame.h"
#include "runtime/format_fixed.h"

namespace rsq::graph {

namespace {

constexpr int kHundredths = 100;

// The narrowing decides ties: 0.97 gives exactly 97 here and an upper bound of 98, while the wider
// product lies just below 97 and would round to 97.
double Hundredfold(double limit) { return ToDouble(Extended{kHundredths} * limit); }

}  // namespace

int32_t YMaxOfLimit(double upperLimit) {
  return RangeChecked32(Round(Extended{Hundredfold(upperLimit)} + 0.5));
}

int32_t YMinOfLimit(double lowerLimit) {
  return RangeChecked32(Round(Extended{Hundredfold(lowerLimit)} - 0.5));
}

BeltScale FitBeltScale(const Belt& belt) {
  constexpr int kWidestLevel = 6;
  BeltScale scale;
  scale.YMax = YMaxOfLimit(belt.BeltTable.UpperRSquare[kWidestLevel]);
  scale.YMin = YMinOfLimit(belt.BeltTable.LowerRSquare[kWidestLevel]);
  return scale;
}

// With the default scale 75 % gives 25 * 300 / 50 = 150, so x = 200. Nothing is clamped: a
// percentage below XMin lands left of the y axis.
int32_t XOfPercentage(const BeltScale& scale, double percentage) {
  const int32_t range = CheckedSub32(scale.XMax, scale.XMin);
  const Extended offset = (Extended{percentage} - scale.XMin) * scale.PlotWidth;
  const double pixels = ToDouble(CheckedDivide(offset, range));
  return RangeChecked32(CheckedAdd64(kAxisOrigin.x, Round(pixels)));
}

// Subtracted because pixel rows grow downwards: with bounds 80 and 100, 0.9 gives 10 * 230 / 20 =
// 115, so y = 165.
int32_t YOfRSquare(const BeltScale& scale, double rSquare) {
  const int32_t range = CheckedSub32(scale.YMax, scale.YMin);
  const Extended offset = (kHundredths * Extended{rSquare} - scale.YMin) * scale.PlotHeight;
  const double pixels = ToDouble(CheckedDivide(offset, range));
  return RangeChecked32(CheckedSub64(kAxisOrigin.y, Round(pixels)));
}

std::string TickLabelText(Extended value, int32_t decimals, char separator) {
  return FormatFixed(value, CheckedAdd32(decimals, 2), decimals, separator);
}

}  // namespace rsq::graph
