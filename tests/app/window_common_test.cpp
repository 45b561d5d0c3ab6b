// The layout at 96 pixels per inch and on screens of other resolutions.

#include "app/window_common.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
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
  EXPECT_GT(doubled, 1.7);
  EXPECT_LT(doubled, 2.3);
  EXPECT_EQ(ScaledRect(376, 16, 385, 353, 1.0), QRect(376, 16, 385, 353));
  EXPECT_EQ(ScaledRect(16, 160, 105, 113, 1.5), QRect(24, 240, 158, 170));  // 157.5, 169.5 up
}

// The window font names only the first of its faces that is installed: the face Qt finds for the
// whole list.
TEST(WindowFontFace, IsTheFaceQtFindsForTheWholeList) {
  QFont wholeList;
  wholeList.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                         QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                         QStringLiteral("DejaVu Sans")});
  wholeList.setStyleHint(QFont::SansSerif);
  wholeList.setPixelSize(11);
  const QFontInfo face(WindowFont(96));
  EXPECT_EQ(face.family(), QFontInfo(wholeList).family());
  EXPECT_EQ(face.pixelSize(), 11);
}

}  // namespace
}  // namespace rsq::app
