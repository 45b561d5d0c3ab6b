#include "image/image_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/canvas_font.h"
#include "picture_test.h"

namespace rsq::image {
namespace {

using graph::Rgb;
using graph::testing::CountPixels;
using graph::testing::PixelAt;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kNavy{0, 0, 128};

class ImageCanvasTest : public graph::testing::PictureTest {};

TEST_F(ImageCanvasTest, StartsAsAWhitePictureOfTheGraphSize) {
  const QImage& picture = canvas.Image();
  EXPECT_EQ(picture.width(), 385);
  EXPECT_EQ(picture.height(), 353);
  EXPECT_TRUE(picture.format() == QImage::Format_RGB32 ||
              picture.format() == QImage::Format_ARGB32);
  EXPECT_EQ(CountPixels(picture, picture.rect(), kWhite), 385 * 353);
}

TEST_F(ImageCanvasTest, FillRectLeavesOutTheRightColumnAndBottomRow) {
  canvas.SetBrushColor(kRed);
  canvas.FillRect(10, 20, 13, 22);
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, picture.rect(), kRed), 3 * 2);
  EXPECT_EQ(CountPixels(picture, QRect(10, 20, 3, 2), kRed), 6);
}

TEST_F(ImageCanvasTest, FillRectIsClippedToThePicture) {
  canvas.SetBrushColor(kRed);
  canvas.FillRect(-2147483647 - 1, 350, 2147483647, 2147483647);
  canvas.FillRect(5, 5, 5, 100);    // no width
  canvas.FillRect(30, 30, 20, 40);  // right of its right edge
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, picture.rect(), kRed), 385 * 3);
  EXPECT_EQ(CountPixels(picture, QRect(0, 350, 385, 3), kRed), 385 * 3);
}

TEST_F(ImageCanvasTest, LineToDrawsFromThePenPositionUpToTheEndPixel) {
  canvas.SetPenColor(kRed);
  canvas.MoveTo(10, 10);
  canvas.LineTo(20, 10);
  canvas.LineTo(20, 15);  // continues from where the last line ended
  const QImage& picture = canvas.Image();
  EXPECT_EQ(canvas.PenPosition(), QPoint(20, 15));
  EXPECT_EQ(CountPixels(picture, picture.rect(), kRed), 10 + 5);
  EXPECT_EQ(CountPixels(picture, QRect(10, 10, 11, 1), kRed), 11);
  EXPECT_EQ(CountPixels(picture, QRect(20, 10, 1, 5), kRed), 5);
  EXPECT_EQ(PixelAt(picture, 20, 15), kWhite);
  EXPECT_EQ(PixelAt(picture, 9, 10), kWhite);
}

TEST_F(ImageCanvasTest, LinesAreClippedToThePicture) {
  canvas.SetPenColor(kRed);
  canvas.MoveTo(-2147483647 - 1, 5);
  canvas.LineTo(2147483647, 5);
  canvas.MoveTo(400, 0);
  canvas.LineTo(400, 300);
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, picture.rect(), kRed), 385);
  EXPECT_EQ(CountPixels(picture, QRect(0, 5, 385, 1), kRed), 385);
}

// 7 and 8 points become 9 and 11 pixels of character height, and the typeface has Arial's
// metrics (ascent 1854 and descent 434 of 2048 units, each rounded to pixels; digits 1139 units
// wide), whatever the screen's resolution.
TEST_F(ImageCanvasTest, FontHasArialsMetricsAtNinetySixPixelsPerInch) {
  EXPECT_EQ(PointsToPixels(7), 9);
  EXPECT_EQ(PointsToPixels(8), 11);
  const QFontInfo typeface(CanvasFont("Arial", 7));
  EXPECT_TRUE(typeface.family() == "Arial" || typeface.family() == "Liberation Sans")
      << typeface.family().toStdString();

  struct Size {
    int points, height, digitWidth;
  };
  for (const Size& size : {Size{7, 8 + 2, 5}, Size{8, 10 + 2, 6}}) {
    canvas.SetFontName("Arial");
    canvas.SetFontSize(size.points);
    EXPECT_EQ(canvas.TextHeight("0.99"), size.height) << size.points;
    EXPECT_EQ(canvas.TextHeight("_"), size.height) << size.points;
    EXPECT_EQ(canvas.TextWidth("100"), 3 * size.digitWidth) << size.points;
    EXPECT_EQ(canvas.TextWidth(""), 0);
  }
}

// The box is exactly the text's extent in the brush colour; the glyphs are the font colour
// and nothing else, without antialiasing; nothing outside the box changes.
TEST_F(ImageCanvasTest, WriteTextDrawsGlyphsOnAnOpaqueBoxOfTheTextsExtent) {
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  canvas.SetFontColor(kWhite);
  canvas.SetBrushColor(kNavy);
  const int width = canvas.TextWidth("Rsquare ______");
  const int height = canvas.TextHeight("Rsquare ______");
  canvas.WriteText(70, 50, "Rsquare ______");
  const QImage& picture = canvas.Image();
  const QRect box(70, 50, width, height);
  const int glyphPixels = 385 * 353 - CountPixels(picture, picture.rect(), kWhite);
  const int boxPixels = CountPixels(picture, box, kNavy);
  EXPECT_EQ(glyphPixels, boxPixels) << "a pixel outside the box changed";
  EXPECT_GT(box.width() * box.height() - boxPixels, 20) << "too few glyph pixels";
  EXPECT_EQ(CountPixels(picture, box, kNavy) + CountPixels(picture, box, kWhite),
            box.width() * box.height());
  // The underscores of a legend are a line in the font colour inside the box.
  EXPECT_GE(CountPixels(picture, QRect(70 + width - 15, 50, 15, height), kWhite), 15);
  EXPECT_EQ(canvas.PenPosition(), QPoint(70 + width, 50));
}

// Qt's own drawing of each character in that font, one after the other on whole pixels: each
// advances by its own hinted advance, whatever its neighbours, so letters are spaced evenly.
void DrawCharacterByCharacter(QPainter& painter, int x, int y, const QString& text) {
  const QFontMetrics metrics(painter.font());
  for (const QChar character : text) {
    painter.drawText(x, y + metrics.ascent(), QString(character));
    x += metrics.horizontalAdvance(character);
  }
}

int AdvancesTogether(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QChar character : text) width += metrics.horizontalAdvance(character);
  return width;
}

// The same glyphs as Qt's own text drawing in that font, character by character, on the
// brush-coloured box.
TEST_F(ImageCanvasTest, WriteTextDrawsWhatQtsTextDrawingDraws) {
  QImage reference(canvas.Image().size(), QImage::Format_RGB32);
  reference.fill(Qt::white);
  const QFont font = CanvasFont("Arial", 7);
  const QFontMetrics metrics(font);
  const QString text = "Statistical certainity in % 0.99 belt calculations";
  {
    QPainter painter(&reference);
    painter.fillRect(150, 310, AdvancesTogether(font, text), metrics.height(), QColor(0, 0, 139));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 0));
    DrawCharacterByCharacter(painter, 150, 310, text);
  }
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  canvas.SetFontColor({255, 255, 0});
  canvas.SetBrushColor({0, 0, 139});
  canvas.WriteText(150, 310, text.toStdString());
  EXPECT_EQ(canvas.TextWidth(text.toStdString()), AdvancesTogether(font, text));
  EXPECT_TRUE(canvas.Image() == reference);
}

// The first and last ink column of each letter of a word, each letter drawn alone where it
// stands in the word.
std::vector<std::pair<int, int>> LetterInk(int points, const std::string& word) {
  std::vector<std::pair<int, int>> ink;
  for (size_t i = 0; i < word.size(); ++i) {
    ImageCanvas canvas;
    canvas.SetFontSize(points);
    canvas.SetFontColor(kBlack);
    canvas.SetBrushColor(kWhite);
    const int left = 10 + canvas.TextWidth(word.substr(0, i));
    canvas.WriteText(left, 10, word.substr(i, 1));
    const QImage& picture = canvas.Image();
    const int height = canvas.TextHeight(word);
    std::pair<int, int> columns{-1, -1};
    for (int x = left; x < left + canvas.TextWidth(word.substr(i, 1)); ++x) {
      if (CountPixels(picture, QRect(x, 10, 1, height), kBlack) == 0) continue;
      if (columns.first < 0) columns.first = x;
      columns.second = x;
    }
    ink.push_back(columns);
  }
  return ink;
}

// Letters stand on whole pixels fitted to their hinted shapes: no word of the graph breaks up
// with a gap wider than its narrowest by more than a pixel ("calc ulations", "be lt"). Letters
// whose arms reach over their neighbours (t, f, r ...) are left out of the measure.
constexpr std::string_view kUprightSides = "abcdeghilmnopqsuCGR";

TEST_F(ImageCanvasTest, LettersOfAWordAreEvenlySpaced) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux's FreeType autohinter spaces Liberation Sans so (font_engine_linux.cpp); "
                  "Windows spaces Arial by Arial's own hints, which Wine cannot show";
#endif
  for (const int points : {7, 8}) {
    for (const std::string word : {"belt", "calculations", "calculator", "Rsquare", "Confidence",
                                   "Graph", "shown", "Statistical", "certainity"}) {
      const std::vector<std::pair<int, int>> ink = LetterInk(points, word);
      std::vector<int> gaps;
      for (size_t i = 1; i < ink.size(); ++i) {
        if (kUprightSides.find(word[i - 1]) == std::string_view::npos) continue;
        if (kUprightSides.find(word[i]) == std::string_view::npos) continue;
        gaps.push_back(ink[i].first - ink[i - 1].second - 1);
      }
      ASSERT_FALSE(gaps.empty()) << word;
      const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
      std::string shown;
      for (const int gap : gaps) shown += std::to_string(gap) + " ";
      EXPECT_LE(*widest - *narrowest, 1) << word << " at " << points << " points: " << shown;
    }
  }
}

// The picture is that of every operation in its order: a fill over an earlier text hides it, a
// text over an earlier fill shows.
TEST_F(ImageCanvasTest, OverlappingFillsAndTextsEndAsDrawnInOrder) {
  QImage reference(canvas.Image().size(), QImage::Format_RGB32);
  reference.fill(Qt::white);
  QPainter painter(&reference);
  const auto fill = [&](Rgb color, int left, int top, int right, int bottom) {
    canvas.SetBrushColor(color);
    canvas.FillRect(left, top, right, bottom);
    painter.fillRect(QRect(left, top, right - left, bottom - top),
                     QColor(color.red, color.green, color.blue));
  };
  const auto text = [&](int x, int y, const char* string) {
    canvas.SetBrushColor(kNavy);
    canvas.WriteText(x, y, string);
    const QRect box(x, y, canvas.TextWidth(string), canvas.TextHeight(string));
    painter.fillRect(box, QColor(0, 0, 128));
    painter.setFont(CanvasFont("Arial", 8));
    painter.setPen(Qt::black);
    painter.setClipRect(box);
    DrawCharacterByCharacter(painter, x, y, string);
    painter.setClipping(false);
  };
  fill(kRed, 0, 0, 385, 353);
  fill(kGreen, 0, 0, 385, 350);
  text(30, 3, "Confidence belt of Rsquare");
  fill(kWhite, 100, 0, 120, 300);  // over the middle of the text
  text(20, 332, "R-square calculator");
  fill(kRed, 10, 330, 40, 340);  // over the start of the second text
  // Many overlapping fills and texts, as a redrawn belt has.
  fill(kWhite, 0, 90, 385, 95);
  for (int i = 0; i < 40; ++i) {
    fill(i % 2 == 0 ? kRed : kGreen, 8 * i, 100 + i, 8 * i + 30, 140 + i);
    text(8 * i, 120 + i, "0.99");
  }
  painter.end();
  EXPECT_TRUE(canvas.Image() == reference);
}

// The window may keep a copy of the picture; drawing on goes to the canvas only.
TEST_F(ImageCanvasTest, CopyOfThePictureKeepsWhatItShowed) {
  canvas.SetBrushColor(kRed);
  canvas.FillRect(0, 0, 385, 353);
  const QImage shown = canvas.Image();
  canvas.SetBrushColor(kGreen);
  canvas.FillRect(0, 0, 10, 10);
  canvas.MoveTo(20, 20);
  canvas.LineTo(30, 20);
  canvas.WriteText(50, 50, "0.99");
  EXPECT_EQ(CountPixels(shown, shown.rect(), kRed), 385 * 353);
  EXPECT_EQ(CountPixels(canvas.Image(), QRect(0, 0, 10, 10), kGreen), 100);
  EXPECT_EQ(PixelAt(canvas.Image(), 25, 20), kBlack);
}

TEST_F(ImageCanvasTest, TextAtTheEdgeIsClippedToThePicture) {
  canvas.SetFontColor(kRed);
  canvas.SetBrushColor(kNavy);
  canvas.WriteText(370, 345, "Statistical certainity in %");
  canvas.WriteText(-2147483647 - 1, 10, "0.99");
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, QRect(370, 345, 15, 8), kWhite), 0);
  EXPECT_GT(CountPixels(picture, QRect(370, 345, 15, 8), kNavy), 0);
  EXPECT_EQ(CountPixels(picture, QRect(0, 0, 385, 345), kWhite), 385 * 345);
}

// At a device ratio every pixel of the picture covers the device pixels from round(x * ratio)
// to round((x + 1) * ratio): fills and lines are the same drawing, scaled, with no seams.
TEST(ScaledImageCanvasTest, FillsAndLinesCoverTheirPixelsScaled) {
  struct Case {
    double ratio;
    QSize size;
    QRect fill;       // device pixels of FillRect(10, 11, 20, 31)
    QRect line;       // device pixels of the line from (3, 5) to (13, 5)
    QRect lineStart;  // device pixels of the line's first pixel
  };
  for (const Case& c : {Case{1.5, {578, 530}, {15, 17, 15, 30}, {5, 8, 15, 1}, {5, 8, 1, 1}},
                        Case{2.0, {770, 706}, {20, 22, 20, 40}, {6, 10, 20, 2}, {6, 10, 2, 2}},
                        Case{1.25, {481, 441}, {13, 14, 12, 25}, {4, 6, 12, 2}, {4, 6, 1, 2}}}) {
    ImageCanvas scaled(c.ratio);
    EXPECT_EQ(scaled.Image().size(), c.size) << c.ratio;
    EXPECT_EQ(scaled.Image().devicePixelRatio(), c.ratio);
    scaled.SetBrushColor(kRed);
    scaled.FillRect(10, 11, 20, 31);
    scaled.SetPenColor(kNavy);
    scaled.MoveTo(3, 5);
    scaled.LineTo(13, 5);
    const QImage& picture = scaled.Image();
    EXPECT_EQ(CountPixels(picture, picture.rect(), kRed), c.fill.width() * c.fill.height());
    EXPECT_EQ(CountPixels(picture, c.fill, kRed), c.fill.width() * c.fill.height()) << c.ratio;
    EXPECT_EQ(CountPixels(picture, picture.rect(), kNavy), c.line.width() * c.line.height());
    EXPECT_EQ(CountPixels(picture, c.line, kNavy), c.line.width() * c.line.height()) << c.ratio;
    EXPECT_EQ(CountPixels(picture, c.lineStart, kNavy), c.lineStart.width() * c.lineStart.height());
  }
}

// The text is laid out in the font at the ratio, not stretched: its glyphs are sharp two-colour
// pixels inside the scaled box, and its extent in the picture's pixels does not change.
TEST(ScaledImageCanvasTest, TextIsDrawnInTheFontAtTheRatio) {
  for (const double ratio : {1.25, 1.5, 1.75, 2.0}) {
    ImageCanvas scaled(ratio);
    scaled.SetFontSize(7);
    scaled.SetFontColor(kWhite);
    scaled.SetBrushColor(kNavy);
    ImageCanvas plain;
    plain.SetFontSize(7);
    EXPECT_EQ(scaled.TextWidth("0.89"), plain.TextWidth("0.89"));
    EXPECT_EQ(scaled.TextHeight("0.89"), plain.TextHeight("0.89"));
    scaled.WriteText(20, 30, "0.89");
    const QImage& picture = scaled.Image();
    const int left = static_cast<int>(std::lround(20 * ratio));
    const int top = static_cast<int>(std::lround(30 * ratio));
    const QRect box(
        QPoint(left, top),
        QPoint(static_cast<int>(std::lround((20 + plain.TextWidth("0.89")) * ratio)) - 1,
               static_cast<int>(std::lround((30 + plain.TextHeight("0.89")) * ratio)) - 1));
    const int glyphs = CountPixels(picture, box, kWhite);
    EXPECT_EQ(glyphs + CountPixels(picture, box, kNavy), box.width() * box.height()) << ratio;
    EXPECT_EQ(CountPixels(picture, picture.rect(), kNavy) + glyphs, box.width() * box.height());
  }
}

}  // namespace
}  // namespace rsq::image
