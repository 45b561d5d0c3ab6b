#pragma once

// One belt, from the typed texts to the picture, on one side of the x87 oracle: belt_side.cpp is
// built on the program's core, whose arithmetic is MPFR (rsq::belt_side), and on the x87 twin,
// whose arithmetic is the processor's and where rsq reads rsq_x87 (rsq_x87::belt_side).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace x87_oracle {

// The 14 limits of a belt, lower and upper of levels 1 to 7, or none when a step faults.
struct Limits {
  bool computed = false;
  std::array<double, 14> values{};
};

}  // namespace x87_oracle

namespace rsq::belt_side {
// Everything the user sees: refusal or fault message, the 14 limit texts, YMax and YMin, and
// every text and line of the belt graph (y labels, vertices, the R-square line).
std::string Run(std::string_view rSquareText, int32_t numberOfData);
x87_oracle::Limits Compute(double rSquare, int32_t numberOfData);
}  // namespace rsq::belt_side

namespace rsq_x87::belt_side {
std::string Run(std::string_view rSquareText, int32_t numberOfData);
x87_oracle::Limits Compute(double rSquare, int32_t numberOfData);
}  // namespace rsq_x87::belt_side
