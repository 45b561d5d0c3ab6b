#include "app/window_common.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <array>
#include <cmath>
#include <cstdint>

namespace rsq::app {
namespace {

// MAINICON's pixels, one character a pixel, turned into 32-bit colours by the compiler so that
// nothing is parsed at start.
constexpr int kIconSize = 32;

struct IconColour {
  char key;
  uint32_t rgb;
};

// clang-format off
constexpr IconColour kIconColours[] = {
    {'.', 0x00008B},
    {' ', 0xC0C0C0},
    {'w', 0xFFFFFF},
    {'y', 0xFFFF00},
    {'f', 0xFF00FF},
    {'k', 0x000000},
};

constexpr const char* kIconArt[kIconSize] = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "k                              k",
    "k ............................ k",
    "k ............................ k",
    "k ....w....................... k",
    "k ...ww...................yy.. k",
    "k ....w...............yyyy.... k",
    "k ....w..........yyyyy........ k",
    "k ....w....yyyyyy............. k",
    "k ...wwyyyy................... k",
    "k ....w....................... k",
    "k ....wwwwwwwwwwwwwwwwwwwwwww. k",
    "k ....w....................... k",
    "k ...ww....................... k",
    "k ....wff..................... k",
    "k ....w..ffff................. k",
    "k ....w......ff............... k",
    "k ...ww........ff............. k",
    "k ....w..........ff........... k",
    "k ....w............ff......... k",
    "k ....w..............ff....... k",
    "k ...ww................ff..... k",
    "k ....w..................f.... k",
    "k ....w...................f... k",
    "k ....w....................f.. k",
    "k ....wwwwwwwwwwwwwwwwwwwwwww. k",
    "k ........w...w...w...w...w... k",
    "k ............................ k",
    "k ............................ k",
    "k ............................ k",
    "k                              k",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};
// clang-format on

constexpr std::array<uint32_t, kIconSize * kIconSize> IconPixels() {
  std::array<uint32_t, kIconSize * kIconSize> pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const char key = kIconArt[y][x];
      uint32_t argb = 0;
      for (const IconColour& colour : kIconColours) {
        if (colour.key == key) argb = 0xFF000000u | colour.rgb;
      }
      // Stops the build on a character without a colour.
      if (argb == 0) throw "a pixel of the icon has no colour";
      pixels[static_cast<size_t>(y * kIconSize + x)] = argb;
    }
  }
  return pixels;
}

constexpr std::array<uint32_t, kIconSize* kIconSize> kIconPixels = IconPixels();

}  // namespace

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

QPlainTextEdit* NewMemo(QWidget* parent, const QString& text, const QString& accessibleName) {
  auto* memo = new QPlainTextEdit(text, parent);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  memo->document()->setDocumentMargin(2);
  QFont memoFont = parent->font();
  memoFont.setLetterSpacing(QFont::PercentageSpacing, 96);
  memo->setFont(memoFont);
  memo->setAccessibleName(accessibleName);
  return memo;
}

QIcon MainIcon() {
  // The image only borrows the pixels, which live as long as the program.
  const QImage image(reinterpret_cast<const uchar*>(kIconPixels.data()), kIconSize, kIconSize,
                     QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace rsq::app
