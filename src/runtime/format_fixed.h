#pragma once

// Fixed-point formatting as printf's "%<width>.<decimals>f", with the runtime's rounding in two
// stages: the exact value is first rounded to 18 significant digits (ties to even), and those
// digits are then cut after the last decimal shown, a following 5 or more rounding the
// magnitude up. The decimal mark is the separator given.
//
//   FormatFixed(0.0625, 8, 3, '.')     -> "   0.063"   (a tie rounds away from zero)
//   FormatFixed(0.1245, 8, 3, '.')     -> "   0.125"   (the double lies just below the tie,
//                                                       but its 18 digits end in ...500)
//   FormatFixed(-0.0, 8, 3, '.')       -> "   0.000"   (no sign on a zero result)
//   FormatFixed(-0.0004, 8, 3, ',')    -> "   0,000"
//   FormatFixed(71.5 / 100 in extended, 4, 2, '.') -> "0.72"
//   FormatFixed(100, 2, 0, ',')        -> "100"        (a longer text is not cut)
//   FormatFixed(9.9996, 4, 3, '.')     -> "10.000"
//   infinities and NaN                 -> "INF", "-INF", "NAN", right-aligned

#include <string>

#include "runtime/arithmetic.h"

namespace rsq {

std::string FormatFixed(Extended value, int width, int decimals, char separator);

}  // namespace rsq
