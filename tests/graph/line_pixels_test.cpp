#include "image/line_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace rsq::image {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

constexpr PixelBounds kWide{-1000, -1000, 1000, 1000};

Pixels LinePixels(int x0, int y0, int x1, int y1, const PixelBounds& bounds = kWide) {
  Pixels pixels;
  ForEachLinePixel(x0, y0, x1, y1, bounds, [&](int x, int y) { pixels.emplace_back(x, y); });
  return pixels;
}

struct LineCase {
  int x0, y0, x1, y1;
  Pixels expected;
};

TEST(LinePixels, DrawsTheStartPixelButNotTheEndPixel) {
  const LineCase cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {4, 0, 0, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
      {50, 280, 50, 277, {{50, 280}, {50, 279}, {50, 278}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
      // Halfway between two rows the pixel nearer the end is taken.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {0, 0, 1, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
      {7, 7, 7, 7, {}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(LinePixels(c.x0, c.y0, c.x1, c.y1), c.expected)
        << "(" << c.x0 << ", " << c.y0 << ") -> (" << c.x1 << ", " << c.y1 << ")";
  }
}

// Every direction and slope: one pixel per step along the longer axis, each touching the one
// before, none further than half a pixel from the true line, the end pixel never drawn.
TEST(LinePixels, FollowsTheTrueLineInEveryDirection) {
  for (int x1 = -9; x1 <= 9; ++x1) {
    for (int y1 = -9; y1 <= 9; ++y1) {
      const Pixels pixels = LinePixels(0, 0, x1, y1);
      const int major = std::max(std::abs(x1), std::abs(y1));
      ASSERT_EQ(pixels.size(), static_cast<size_t>(major)) << x1 << ", " << y1;
      if (major == 0) continue;
      EXPECT_EQ(pixels.front(), std::make_pair(0, 0));
      for (size_t k = 0; k < pixels.size(); ++k) {
        const auto [x, y] = pixels[k];
        EXPECT_FALSE(x == x1 && y == y1) << "end pixel drawn: " << x1 << ", " << y1;
        const double t = static_cast<double>(k) / major;
        EXPECT_LE(std::abs(x - t * x1), 0.5) << x1 << ", " << y1 << " step " << k;
        EXPECT_LE(std::abs(y - t * y1), 0.5) << x1 << ", " << y1 << " step " << k;
        if (k > 0) {
          EXPECT_LE(std::abs(x - pixels[k - 1].first), 1);
          EXPECT_LE(std::abs(y - pixels[k - 1].second), 1);
        }
      }
    }
  }
}

// Clipping drops the pixels outside the bounds and changes none inside them.
TEST(LinePixels, ClippedLineKeepsItsPixelsInsideTheBounds) {
  const PixelBounds bounds{0, 0, 9, 9};
  const int ends[][4] = {
      {-100, -3, 100, 17}, {100, 17, -100, -3}, {5, -50, 3, 60}, {-7, 12, 12, -7}};
  for (const auto& e : ends) {
    Pixels inside;
    for (const auto& pixel : LinePixels(e[0], e[1], e[2], e[3])) {
      if (pixel.first >= 0 && pixel.first <= 9 && pixel.second >= 0 && pixel.second <= 9) {
        inside.push_back(pixel);
      }
    }
    EXPECT_FALSE(inside.empty());
    EXPECT_EQ(LinePixels(e[0], e[1], e[2], e[3], bounds), inside) << e[0] << ", " << e[1];
  }
}

// Ends at the limits of int: no overflow, and only the pixels within the bounds are walked.
TEST(LinePixels, LineAcrossTheIntegerRangeWalksOnlyTheBounds) {
  const PixelBounds bounds{0, 0, 384, 352};
  const Pixels row = LinePixels(-2147483647 - 1, 7, 2147483647, 7, bounds);
  ASSERT_EQ(row.size(), 385u);
  EXPECT_EQ(row.front(), std::make_pair(0, 7));
  EXPECT_EQ(row.back(), std::make_pair(384, 7));

  const Pixels steep = LinePixels(3, 2147483647, 3, -2147483647 - 1, bounds);
  ASSERT_EQ(steep.size(), 353u);
  EXPECT_EQ(steep.front(), std::make_pair(3, 352));

  // Slope 1/2^31 across the bounds: still row 0 there, the halfway row lies far to the right.
  const Pixels shallow = LinePixels(0, 0, 2147483647, 1, bounds);
  ASSERT_EQ(shallow.size(), 385u);
  EXPECT_EQ(shallow.back(), std::make_pair(384, 0));
}

}  // namespace
}  // namespace rsq::image
