#pragma once

// Belts as Calculate leaves them, for the tests and the benchmarks.

#include <cstdint>
#include <string>

#include "stats/belt.h"

namespace rsq::testing_support {

// The stored inputs with the deviates set, nothing computed yet.
Belt BeltInputs(double rSquare, int32_t numberOfData);

// Deviates set, the belt prepared and all seven levels computed.
Belt ComputedBelt(double rSquare, int32_t numberOfData);

// The label of the confidence level in a grid row (1 to 7), as column 0 of the results grid
// holds it.
std::string LevelLabel(int row);

}  // namespace rsq::testing_support
