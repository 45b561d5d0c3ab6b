// The page draws the graph without Qt, with FreeType reading the face the desktop draws with:
// its pictures must be the desktop's, pixel for pixel, at every device ratio.

#include "image/pixel_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graphs.h"
#include "image/image_canvas.h"
#include "image/svg_canvas.h"
#include "image/text_shapes.h"
#include "picture_test.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "support/belts.h"
#include "support/build_folders.h"

namespace rsq::graph {
namespace {

// Reads the whole font file as raw bytes. A file that cannot be opened gives an empty vector
// rather than an error, which is why the picture test checks for emptiness before drawing.
std::vector<uint8_t> FaceFile() {
  std::ifstream file(RSQ_GRAPH_FACE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Case {
  double rSquare;  // 0: the empty graph
  int numberOfData;
};

// Makes the same calls on whichever canvas it is given, so a difference between two results comes
// from the canvases and not from the graph. The exact comparison with 0 works because the cases
// hold the literal 0, not a computed value.
void Draw(Canvas& canvas, const Case& drawn) {
  if (drawn.rSquare == 0) {
    DrawEmptyGraph(canvas);
    return;
  }
  DecimalSeparator separator('.');
  const Belt belt = testing_support::ComputedBelt(drawn.rSquare, drawn.numberOfData);
  DrawBeltGraph(canvas, belt, testing_support::LevelLabel, separator);
}

// The pixels where the two pictures differ, and the first few of them.
struct Difference {
  int count = 0;
  std::string where;
};

// Both pictures must have the same size: the loops run over the page's width and height and read
// the desktop's picture at the same coordinates. Only red, green and blue are compared; the fourth
// byte of each page pixel is ignored.
Difference Compare(const QImage& desktop, const image::PixelCanvas& page) {
  Difference difference;
  const std::vector<uint8_t>& pixels = page.Pixels();
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      // Rows follow each other without padding, four bytes to a pixel: in a picture 400 wide,
      // pixel (3, 2) starts at byte (2 * 400 + 3) * 4 = 3212. The casts come before the
      // multiplication so that it is done in size_t rather than int.
      const size_t at =
          (static_cast<size_t>(y) * static_cast<size_t>(page.Width()) + static_cast<size_t>(x)) * 4;
      const QRgb shown = desktop.pixel(x, y);
      if (qRed(shown) == pixels[at] && qGreen(shown) == pixels[at + 1] &&
          qBlue(shown) == pixels[at + 2]) {
        continue;
      }
      // Every differing pixel is counted, but only the first five are listed, which keeps the
      // failure message short when whole areas differ.
      if (++difference.count <= 5) {
        difference.where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return difference;
}

// "0.9-10-x2", "empty-x1"
std::string PictureName(const Case& drawn, double ratio) {
  // std::to_string on the double itself would write "1.500000". The cast drops any fraction, so
  // another fractional ratio needs its own text here: 1.25 would become "1" and share its file
  // name with ratio 1.
  const std::string ratioText = ratio == 1.5 ? "1.5" : std::to_string(static_cast<int>(ratio));
  if (drawn.rSquare == 0) return "empty-x" + ratioText;
  std::ostringstream name;
  // The stream writes the double without trailing zeros, so 0.9 stays "0.9" and 0.0011 stays
  // "0.0011" in the name.
  name << drawn.rSquare << "-" << drawn.numberOfData << "-x" << ratioText;
  return name.str();
}

TEST(PixelCanvas, DrawsTheDesktopsPicturePixelForPixel) {
  const std::vector<uint8_t> face = FaceFile();
  ASSERT_FALSE(face.empty()) << RSQ_GRAPH_FACE;
  const Case cases[] = {{0, 0}, {0.9, 10}, {0.5, 30}, {0.998, 5}, {0.0011, 100000}, {0.35, 7}};
  for (const double ratio : {1.0, 1.5, 2.0}) {
    for (const Case& drawn : cases) {
      image::ImageCanvas desktop(ratio);
      image::PixelCanvas page(face, ratio);
      Draw(desktop, drawn);
      Draw(page, drawn);
      // The sizes are asserted, not just expected, because Compare would otherwise read outside
      // the smaller picture.
      ASSERT_EQ(page.Width(), desktop.Image().width());
      ASSERT_EQ(page.Height(), desktop.Image().height());
      // The desktop's pictures, for the page's tests in the browsers to compare with.
      testing::SavePicture(desktop.Image(), PictureName(drawn, ratio));
      const Difference difference = Compare(desktop.Image(), page);
      EXPECT_EQ(difference.count, 0) << "R-square " << drawn.rSquare << ", " << drawn.numberOfData
                                     << " data at " << ratio << ":" << difference.where;
    }
  }
}

TEST(PixelCanvas, TheSvgWithFreeTypesMeasuresIsTheDesktops) {
  const std::vector<uint8_t> face = FaceFile();
  const Case cases[] = {{0, 0}, {0.9, 10}, {0.5, 30}, {0.998, 5}};
  for (const Case& drawn : cases) {
    // The two canvases are of the same class and differ only in the object that measures text for
    // them, which each one owns. Any difference between the documents therefore comes from the
    // measures.
    image::SvgCanvas desktop(std::make_unique<image::TextShapes>());
    image::SvgCanvas page(std::make_unique<image::FreeTypeText>(face));
    Draw(desktop, drawn);
    Draw(page, drawn);
    const GraphDescription description{"A title", "Details"};
    const std::string written = desktop.Document(description);
    // A mismatch does not stop the test, so the desktop's document is still written below.
    EXPECT_EQ(page.Document(description), written) << drawn.rSquare;
    // For the page's tests, which compare the module's file with it.
    std::ofstream(std::string(rsq::test::GraphPictureFolder()) + "/PixelCanvas.svg-" +
                  PictureName(drawn, 1) + ".svg")
        << written;
  }
}

TEST(PixelCanvas, MeasuresTextsAsTheDesktop) {
  const std::vector<uint8_t> face = FaceFile();
  // The last text is "été" in UTF-8, three letters in five bytes, so measuring it byte by byte
  // would give a different width. The empty text checks that both canvases agree when there is no
  // glyph to measure.
  const char* texts[] = {"",
                         "0",
                         "0.839",
                         "99.9",
                         "R-square",
                         "Confidence belt",
                         "WWW.iiii",
                         "calculations",
                         "\xc3\xa9t\xc3\xa9"};
  for (const double ratio : {1.0, 2.0}) {
    image::ImageCanvas desktop(ratio);
    image::PixelCanvas page(face, ratio);
    for (const int points : {7, 8, 10, 12}) {
      desktop.SetFontSize(points);
      page.SetFontSize(points);
      for (const char* text : texts) {
        EXPECT_EQ(page.TextWidth(text), desktop.TextWidth(text)) << text << " at " << points;
        EXPECT_EQ(page.TextHeight(text), desktop.TextHeight(text)) << text << " at " << points;
      }
    }
  }
}

}  // namespace
}  // namespace rsq::graph
