#pragma once

// The seven confidence levels. The level number is also the row of the results grid, the slot
// of the deviates and of every belt series.

#include <array>
#include <string_view>

namespace rsq {

struct ConfidenceLevel {
  int number;
  std::string_view label;  // as the grid shows it, always with '.' as decimal mark
  double deviate;          // two-sided standard normal deviate, to the digits shown
};

inline constexpr int kLevelCount = 7;

inline constexpr std::array<ConfidenceLevel, kLevelCount> ConfidenceLevels{{
    {1, "50", 0.6745},
    {2, "75", 1.15},
    {3, "90", 1.645},
    {4, "95", 1.96},
    {5, "97.5", 2.241},
    {6, "99", 2.576},
    {7, "99.9", 3.29},
}};

}  // namespace rsq
