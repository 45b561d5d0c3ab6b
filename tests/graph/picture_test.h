#pragma once

// What the graph tests share: reading pixels, saving every picture a test draws, comparing a
// region of a picture with a text drawn alone.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <ostream>
#include <string>
#include <string_view>

#include "graph/canvas.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"
#include "stats/belt.h"

namespace rsq::graph {

// Colours read as "(r, g, b)" in failure messages.
inline void PrintTo(const Rgb& color, std::ostream* out) {
  *out << "(" << int{color.red} << ", " << int{color.green} << ", " << int{color.blue} << ")";
}

}  // namespace rsq::graph

namespace rsq::graph::testing {

Rgb PixelAt(const QImage& picture, int x, int y);

// Saves the picture as <build dir>/pictures/<test suite>.<test name>[-suffix].png.
void SavePicture(const QImage& picture, std::string_view suffix = {});

// How a text looks when drawn alone on a fresh canvas in the given font size and colours, at
// the given device ratio.
struct TextLook {
  int points;
  Rgb fontColor;
  Rgb brushColor;
  double deviceRatio = 1.0;
};

// Fails unless the picture's pixels in the text's box at (x, y) are those of the text drawn
// alone with that look, and only of its two colours: the right text, in the right place, hiding
// everything beneath. The picture is in device pixels at the look's ratio.
::testing::AssertionResult ShowsTextAt(const QImage& picture, int x, int y, std::string_view text,
                                       const TextLook& look);

// The box a text of that size would fill at (x, y).
QRect TextBox(int x, int y, std::string_view text, int points);

// Counts the pixels of a colour inside a region.
int CountPixels(const QImage& picture, const QRect& region, Rgb color);

// A canvas whose picture is saved when the test ends.
class PictureTest : public ::testing::Test {
 protected:
  void TearDown() override { SavePicture(canvas.Image()); }

  image::ImageCanvas canvas;
};

}  // namespace rsq::graph::testing
