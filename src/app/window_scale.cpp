#include "app/window_scale.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace rsq::app {

QFont WindowFont(int logicalDpi) {
  QFont font;
  // Liberation Sans has the metrics of Arial, the nearest common face to the small sans serif
  // the layout was made for.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(
      std::lround(static_cast<double>(kDesignCharacterHeight * logicalDpi) / kDesignDpi)));
  return font;
}

double LayoutScale(int logicalDpi) {
  if (logicalDpi == kDesignDpi) return 1.0;
  const int designHeight = QFontMetrics(WindowFont(kDesignDpi)).height();
  const int height = QFontMetrics(WindowFont(logicalDpi)).height();
  return static_cast<double>(height) / designHeight;
}

QRect ScaledRect(int left, int top, int width, int height, double scale) {
  const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
  return {scaled(left), scaled(top), scaled(width), scaled(height)};
}

}  // namespace rsq::app
