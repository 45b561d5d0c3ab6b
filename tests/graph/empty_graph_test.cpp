/*
 * Draws the empty graph on an image canvas and reads the pixels back to check its geometry,
 * colours, texts and the settings it leaves behind. The fixture has the picture ready before each
 * test body runs, so a test either inspects it or goes on drawing on the same canvas. Colour
 * counts over rectangles prove whole areas, while single pixels pin the edges.
 */
#include <gtest/gtest.h>

#include <QRect>

#include "graph/graph_colors.h"
#include "graph/graph_frame.h"
#include "graph/graphs.h"
#include "picture_test.h"
#include "program_info.h"

namespace rsq::graph {
namespace {

using image::ImageCanvas;
using testing::CountPixels;
using testing::PixelAt;
using testing::ShowsTextAt;
using testing::TextBox;

// GoogleTest builds a new fixture for each test, so marks one test adds never reach another.
class EmptyGraphTest : public testing::PictureTest {
 protected:
  void SetUp() override { DrawEmptyGraph(canvas); }
};

TEST_F(EmptyGraphTest, FrameHasItsGeometryAndColours) {
  const QImage& picture = canvas.Image();
  // The bottom strip stays white; the border ends at row 349 and column 384.
  EXPECT_EQ(CountPixels(picture, QRect(0, 350, 385, 3), kWhite), 385 * 3);
  // The border's four corners, then the pixel just outside each side of the plot area, then one in
  // the margin below it.
  for (const auto& [x, y] : {std::pair{0, 0},
                             {384, 0},
                             {0, 349},
                             {384, 349},
                             {19, 200},
                             {370, 200},
                             {200, 18},
                             {200, 330},
                             {10, 345}}) {
    EXPECT_EQ(PixelAt(picture, x, y), kSilver) << x << ", " << y;
  }
  // The plot area covers columns 20 to 369 and rows 19 to 329.
  const QRect plotArea(20, 19, 350, 311);
  const QRect placeholderBox = TextBox(100, 150, "Graph will be shown after calculations", 7);
  // The two counts must fill the area, so a single pixel of a blended colour, such as a smoothed
  // glyph edge, fails this.
  EXPECT_EQ(CountPixels(picture, plotArea, kBlue) + CountPixels(picture, plotArea, kWhite),
            350 * 311);
  // The axes share the origin.
  EXPECT_EQ(CountPixels(picture, plotArea, kWhite),
            CountPixels(picture, placeholderBox, kWhite) + 230 + 300 - 1);
}

TEST_F(EmptyGraphTest, AxesLeaveOutTheirEndPixels) {
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, QRect(50, 51, 1, 230), kWhite), 230);   // rows 51 to 280
  EXPECT_EQ(CountPixels(picture, QRect(50, 280, 300, 1), kWhite), 300);  // columns 50 to 349
  // The pixel just past each end of both axes, which meet at (50, 280).
  EXPECT_EQ(PixelAt(picture, 50, 50), kBlue);
  EXPECT_EQ(PixelAt(picture, 350, 280), kBlue);
  EXPECT_EQ(PixelAt(picture, 49, 280), kBlue);
  EXPECT_EQ(PixelAt(picture, 50, 281), kBlue);
}

// Title in 8 points, footer and placeholder in 7, each on a box of the colour around it.
TEST_F(EmptyGraphTest, TextsStandInTheirPlacesAndSizes) {
  const QImage& picture = canvas.Image();
  EXPECT_TRUE(ShowsTextAt(picture, 30, 3, "Confidence belt of Rsquare", {8, kBlack, kSilver}));
  EXPECT_TRUE(ShowsTextAt(picture, 20, 332,
                          "R-square calculator at " + std::string(kProgramWebAddress),
                          {7, kBlack, kSilver}));
  EXPECT_TRUE(
      ShowsTextAt(picture, 100, 150, "Graph will be shown after calculations", {7, kWhite, kBlue}));
  // The same text in the wrong size must not match, which shows that the comparison tells 7 points
  // from 8.
  EXPECT_FALSE(
      ShowsTextAt(picture, 100, 150, "Graph will be shown after calculations", {8, kWhite, kBlue}));
  EXPECT_EQ(FooterText(), "R-square calculator at " + std::string(kProgramWebAddress));
}

// The settings the next drawing finds: blue brush, white 7-point "Arial", white 1-pixel pen.
TEST_F(EmptyGraphTest, LeavesTheCanvasWithTheLastSettings) {
  // Right and bottom are exclusive, so this paints the single pixel (0, 350).
  canvas.FillRect(0, 350, 1, 351);
  canvas.MoveTo(1, 350);
  canvas.LineTo(3, 350);
  EXPECT_EQ(canvas.TextHeight("x"), 10);
  const QImage& picture = canvas.Image();
  EXPECT_EQ(PixelAt(picture, 0, 350), kBlue);
  EXPECT_EQ(PixelAt(picture, 1, 350), kWhite);
  EXPECT_EQ(PixelAt(picture, 2, 350), kWhite);
  EXPECT_EQ(PixelAt(picture, 1, 351), kWhite);
  EXPECT_EQ(PixelAt(picture, 3, 350), kWhite);
  // White on the white strip cannot show the pen's width; black can. The line covers columns 1 and
  // 2, its end left out, hence 2 pixels.
  canvas.SetPenColor(kBlack);
  canvas.MoveTo(1, 351);
  canvas.LineTo(3, 351);
  EXPECT_EQ(CountPixels(canvas.Image(), QRect(0, 350, 5, 3), kBlack), 2) << "pen wider than 1";
}

TEST_F(EmptyGraphTest, DrawingItAgainGivesTheSamePicture) {
  // A deep copy, so the second drawing cannot alter what it is compared with.
  const QImage first = canvas.Image().copy();
  DrawEmptyGraph(canvas);
  EXPECT_TRUE(canvas.Image() == first);

  // Whatever settings and pixels an earlier drawing left behind.
  ImageCanvas used;
  used.SetBrushColor(kFuchsia);
  used.SetFontSize(20);
  used.SetFontColor(kYellow);
  used.SetPenColor(kYellow);
  // Covers all 385 x 353 pixels, the bottom strip too: one left unpainted would stay fuchsia.
  used.FillRect(0, 0, 385, 353);
  DrawEmptyGraph(used);
  EXPECT_TRUE(used.Image() == first);
}

}  // namespace
}  // namespace rsq::graph
