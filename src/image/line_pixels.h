#pragma once

// The pixels of a one-pixel line from (x0, y0) towards (x1, y1): the start pixel is drawn, the
// end pixel is not, so joined segments never draw a shared vertex twice. Along the longer axis
// every pixel is visited once; the other coordinate is the one nearest to the true line, and
// where two are equally near the one closer to the end is taken. A diagonal steps on both.
//
//   (0, 0) -> (4, 0): (0, 0) (1, 0) (2, 0) (3, 0)
//   (0, 0) -> (4, 2): (0, 0) (1, 1) (2, 1) (3, 2)      (at x = 1 the line is at y = 0.5)
//   (3, 3) -> (3, 3): nothing
//
// Only the pixels within the bounds are visited, and the walk starts where the line enters
// them, so a line across the whole integer range costs no more than one across the bounds.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace rsq::image {

// Inclusive on all four sides.
struct PixelBounds {
  int left;
  int top;
  int right;
  int bottom;
};

template <typename PlotPixel>
void ForEachLinePixel(int x0, int y0, int x1, int y1, const PixelBounds& bounds, PlotPixel&& plot) {
  // 64 bits: the deltas of coordinates near the int range must not overflow.
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  if (major == 0) return;
  const int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const int64_t majorStart = xMajor ? x0 : y0;
  const int64_t minorStart = xMajor ? y0 : x0;
  const int64_t majorLow = xMajor ? bounds.left : bounds.top;
  const int64_t majorHigh = xMajor ? bounds.right : bounds.bottom;
  const int64_t minorLow = xMajor ? bounds.top : bounds.left;
  const int64_t minorHigh = xMajor ? bounds.bottom : bounds.right;

  // The steps k whose major coordinate majorStart + k * majorStep lies within the bounds.
  const int64_t toLow = (majorLow - majorStart) * majorStep;
  const int64_t toHigh = (majorHigh - majorStart) * majorStep;
  const int64_t first = std::max<int64_t>(0, std::min(toLow, toHigh));
  const int64_t last = std::min(major - 1, std::max(toLow, toHigh));
  if (first > last) return;

  // At step k the minor offset is floor((2 k minor + major) / (2 major)): the nearest, ties
  // rounding on towards the end; error is that numerator's remainder. 128 bits, as 2 k minor
  // can reach 2^65.
  __extension__ using Wide = __int128;
  const Wide numerator = Wide{2} * first * minor + major;
  int64_t minorPos = minorStart + static_cast<int64_t>(numerator / (2 * major)) * minorStep;
  int64_t error = static_cast<int64_t>(numerator % (2 * major));
  int64_t majorPos = majorStart + first * majorStep;
  for (int64_t k = first; k <= last; ++k) {
    if (minorPos >= minorLow && minorPos <= minorHigh) {
      if (xMajor) {
        plot(static_cast<int>(majorPos), static_cast<int>(minorPos));
      } else {
        plot(static_cast<int>(minorPos), static_cast<int>(majorPos));
      }
    }
    majorPos += majorStep;
    error += 2 * minor;
    if (error >= 2 * major) {
      error -= 2 * major;
      minorPos += minorStep;
    }
  }
}

}  // namespace rsq::image
