#pragma once

// The scale of the belt graph: fixed divisions, plot size, decimals and x range, and a y range
// in hundredths of R-square fitted around the 99 % limits. The mappings place a percentage and
// an R-square value on the picture.
//
//   100 x limit    YMaxOfLimit     YMinOfLimit
//   98.5           Round(99.0) 99
//   96             Round(96.5) 96  (a whole number leaves no margin: ties go to even)
//   97             Round(97.5) 98
//   47.4                           Round(46.9) 47
//   46                             Round(45.5) 46
//   0                              Round(-0.5) 0
//
// Integer steps are checked ("Integer overflow"), and a rounded value that becomes a bound or a
// coordinate must fit 32 bits ("Range check error").

#include <cstdint>
#include <string>

#include "runtime/arithmetic.h"
#include "stats/belt.h"

namespace rsq::graph {

struct BeltScale {
  int32_t YDivisions = 10;
  int32_t XDivisions = 10;
  int32_t PlotWidth = 300;
  int32_t PlotHeight = 230;
  int32_t XDecimals = 0;
  int32_t YDecimals = 2;
  int32_t XMin = 50;
  int32_t XMax = 100;
  int32_t YMax = 0;
  int32_t YMin = 0;
};

// Round(100 * limit + 0.5) and Round(100 * limit - 0.5), the hundredfold limit rounded to
// double first.
int32_t YMaxOfLimit(double upperLimit);
int32_t YMinOfLimit(double lowerLimit);

// The fixed parameters, then YMax from the upper and YMin from the lower limit of level 6.
BeltScale FitBeltScale(const Belt& belt);

// 50 + Round((p - XMin) * PlotWidth / (XMax - XMin)): 50 % on the y axis, 100 % at x = 350.
int32_t XOfPercentage(const BeltScale& scale, double percentage);

// 280 - Round((100 v - YMin) * PlotHeight / (YMax - YMin)): YMin / 100 on the x axis, YMax / 100
// at y = 50. Equal bounds divide by zero.
int32_t YOfRSquare(const BeltScale& scale, double rSquare);

// A tick label: "%<decimals + 2>.<decimals>f" with the runtime's rounding and the given mark.
std::string TickLabelText(Extended value, int32_t decimals, char separator);

}  // namespace rsq::graph
