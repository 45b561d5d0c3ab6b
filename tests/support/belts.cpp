/*
 * Builds belts in the order the computation needs: deviates and inputs, PrepareBelt, then the
 * levels.
 */
#include "support/belts.h"

#include "stats/confidence_levels.h"

namespace rsq::testing_support {

Belt BeltInputs(double rSquare, int32_t numberOfData) {
  Belt belt;
  SetDeviates(belt);
  belt.RSquareValue = rSquare;
  belt.NumberOfData = numberOfData;
  return belt;
}

Belt ComputedBelt(double rSquare, int32_t numberOfData) {
  Belt belt = BeltInputs(rSquare, numberOfData);
  PrepareBelt(belt);
  for (int i = 1; i <= kLevelCount; ++i) ComputeLevel(belt, i);
  return belt;
}

// Row 1 reads index 0; row 0 would wrap to a huge index, and at() throws.
std::string LevelLabel(int row) {
  return std::string(ConfidenceLevels.at(static_cast<size_t>(row - 1)).label);
}

}  // namespace rsq::testing_support
