#include "image/text_metrics.h"

#include <algorithm>
#include <cstdint>

namespace rsq::image {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

int PointsToPixels(int points) {
  const int64_t scaled = int64_t{points} * kPixelsPerInch;
  const int64_t pixels = (scaled + kPointsPerInch / 2) / kPointsPerInch;
  // A font needs a height of at least one pixel; font engines ignore anything less.
  return static_cast<int>(std::clamp<int64_t>(pixels, 1, 4096));
}

}  // namespace rsq::image
