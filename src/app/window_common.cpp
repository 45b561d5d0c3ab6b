/*
 * Derives the font and layout factor of a window from its logical resolution, and builds the memo
 * and icon. LayoutScale measures the fonts that WindowFont returns, so a change of face or pixel
 * size there also moves the layout.
 */
#include "app/window_common.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>

#include "app/platform.h"

// A resource linked from a static library is registered by hand; the macro needs the global
// namespace.
static void RegisterMainIcon() { Q_INIT_RESOURCE(mainicon); }

namespace rsq::app {

QFont WindowFont(int logicalDpi) {
  QFont font;
  font.setFamilies(platform::WindowFontFamilies());
  font.setStyleHint(QFont::SansSerif);
  // Halves round away from zero: at 144 pixels per inch 11 * 144 / 96 = 16.5 gives 17 pixels.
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
  // Each value is rounded on its own, so a far edge can shift by a pixel: at scale 1.5, left 3 and
  // width 3 become 5 and 5, ending at 10 rather than 9.
  const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
  return {scaled(left), scaled(top), scaled(width), scaled(height)};
}

QPlainTextEdit* NewMemo(QWidget* parent, const QString& text, const QString& accessibleName) {
  auto* memo = new QPlainTextEdit(text, parent);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  memo->document()->setDocumentMargin(2);
  // The parent's font is copied at this moment, so the parent needs its window font before the
  // memo is made.
  QFont memoFont = parent->font();
  memoFont.setLetterSpacing(QFont::PercentageSpacing, 96);
  memo->setFont(memoFont);
  memo->setAccessibleName(accessibleName);
  return memo;
}

QIcon MainIcon() {
  // The resource must be registered before the path is looked up, or the icon would be empty.
  RegisterMainIcon();
  return QIcon(QStringLiteral(":/mainicon.png"));
}

}  // namespace rsq::app
