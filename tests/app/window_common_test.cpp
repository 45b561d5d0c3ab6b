// The layout at 96 pixels per inch and on screens of other resolutions.

#include "app/window_common.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace rsq::app {
namespace {

TEST(WindowScale, KeepsThePixelsAt96AndGrowsWithTheFontElsewhere) {
  EXPECT_EQ(WindowFont(96).pixelSize(), 11);
  EXPECT_EQ(WindowFont(120).pixelSize(), 14);  // 13.75
  EXPECT_EQ(WindowFont(144).pixelSize(), 17);  // 16.5 rounds up
  EXPECT_EQ(LayoutScale(96), 1.0);
  const double doubled = LayoutScale(192);
  EXPECT_EQ(doubled, static_cast<double>(QFontMetrics(WindowFont(192)).height()) /
                         QFontMetrics(WindowFont(96)).height());
  EXPECT_GT(doubled, 1.0);
#ifndef _WIN32
  // Windows' MS Sans Serif is a face of bitmap sizes (13, 16, 20, 24 ... pixels high), which
  // grows by its own steps; the faces Linux uses scale smoothly.
  EXPECT_GT(doubled, 1.7);
  EXPECT_LT(doubled, 2.3);
#endif
  EXPECT_EQ(ScaledRect(376, 16, 385, 353, 1.0), QRect(376, 16, 385, 353));
  EXPECT_EQ(ScaledRect(16, 160, 105, 113, 1.5), QRect(24, 240, 158, 170));  // 157.5, 169.5 up
}

}  // namespace
}  // namespace rsq::app
