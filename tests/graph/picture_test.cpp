/*
 * Reads, saves and compares the pixels of pictures that tests draw. ShowsTextAt draws the expected
 * text by itself on a second canvas at the same coordinates, then compares both pictures inside
 * the box that TextBox measures in logical units and that is scaled here to device pixels. Colours
 * are read through PixelAt, which drops alpha, so transparency never counts as a difference.
 * SavePicture names its file after the running test and must therefore be called while one is
 * running.
 */
#include "picture_test.h"

#include <QDir>
#include <QString>
#include <cmath>
#include <sstream>

#include "support/build_folders.h"

namespace rsq::graph::testing {

Rgb PixelAt(const QImage& picture, int x, int y) {
  const QRgb pixel = picture.pixel(x, y);
  return Rgb{static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
             static_cast<uint8_t>(qBlue(pixel))};
}

void SavePicture(const QImage& picture, std::string_view suffix) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  if (!suffix.empty()) name += "-" + std::string(suffix);
  // Names of parameterised tests contain slashes, as in "Suite/Case.Name/0". Left in, they would
  // point into subfolders, which mkpath below does not create.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const QString directory = QString::fromUtf8(rsq::test::GraphPictureFolder());
  QDir().mkpath(directory);
  const QString path = directory + "/" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

QRect TextBox(int x, int y, std::string_view text, int points) {
  image::ImageCanvas canvas;
  canvas.SetFontName("Arial");
  canvas.SetFontSize(points);
  return QRect(x, y, canvas.TextWidth(text), canvas.TextHeight(text));
}

::testing::AssertionResult ShowsTextAt(const QImage& picture, int x, int y, std::string_view text,
                                       const TextLook& look) {
  image::ImageCanvas alone(look.deviceRatio);
  alone.SetFontName("Arial");
  alone.SetFontSize(look.points);
  alone.SetFontColor(look.fontColor);
  alone.SetBrushColor(look.brushColor);
  alone.WriteText(x, y, text);
  // The loops below read both pictures at the same coordinates, and the box is clipped to only one
  // of them, so the sizes must agree first.
  if (alone.Image().size() != picture.size()) {
    return ::testing::AssertionFailure() << "the picture is not at the look's device ratio";
  }
  const QRect logical = TextBox(x, y, text, look.points);
  const auto device = [&](int coordinate) {
    return static_cast<int>(std::lround(coordinate * look.deviceRatio));
  };
  // Each edge is scaled and rounded, then 1 is taken off because QRect's corners are inclusive. At
  // ratio 1.5, a left of 3 and a width of 5 give device pixels 5 (from 4.5) to 11 (12 - 1).
  const QRect box = QRect(QPoint(device(logical.left()), device(logical.top())),
                          QPoint(device(logical.left() + logical.width()) - 1,
                                 device(logical.top() + logical.height()) - 1))
                        .intersected(picture.rect());
  if (box.isEmpty()) return ::testing::AssertionFailure() << "the box lies outside the picture";
  int fontPixels = 0;
  for (int py = box.top(); py <= box.bottom(); ++py) {
    for (int px = box.left(); px <= box.right(); ++px) {
      const Rgb expected = PixelAt(alone.Image(), px, py);
      if (expected == look.fontColor) {
        ++fontPixels;
      } else if (!(expected == look.brushColor)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" alone: pixel (" << px << ", " << py
               << ") is neither the font's colour nor the box's";
      }
      if (!(PixelAt(picture, px, py) == expected)) {
        return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y
                                             << "): pixel (" << px << ", " << py << ") differs";
      }
    }
  }
  // Without this, a text that left only the box's colour would match any blank area.
  if (fontPixels == 0) return ::testing::AssertionFailure() << "the text drew no glyphs";
  return ::testing::AssertionSuccess();
}

int CountPixels(const QImage& picture, const QRect& region, Rgb color) {
  // QImage::pixel needs coordinates inside the picture. A region wholly outside becomes an empty
  // rectangle, whose last row comes before its first, so the count stays 0.
  const QRect inside = region.intersected(picture.rect());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (PixelAt(picture, x, y) == color) ++count;
    }
  }
  return count;
}

}  // namespace rsq::graph::testing
