#pragma once

// One computation, from the typed texts to the picture, on each extended-precision backend. The
// same source is built twice: once on the program's core, whose arithmetic is MPFR (mpfr_side),
// once on the core's x87 twin from tests/x87, whose arithmetic is the processor's (x87_side).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace backend_diff {

// The 14 limits of a belt, lower and upper of levels 1 to 7, or none when a step faults.
struct Limits {
  bool computed = false;
  std::array<double, 14> values{};
};

namespace x87_side {
// Everything the user sees: refusal or fault message, the 14 limit texts, YMax and YMin, and
// every text and line of the belt graph (y labels, vertices, the R-square line).
std::string Run(std::string_view rSquareText, int32_t numberOfData);
Limits Compute(double rSquare, int32_t numberOfData);
}  // namespace x87_side

namespace mpfr_side {
std::string Run(std::string_view rSquareText, int32_t numberOfData);
Limits Compute(double rSquare, int32_t numberOfData);
}  // namespace mpfr_side

}  // namespace backend_diff
