#include <gtest/gtest.h>

#include <QRect>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "graph/belt_scale.h"
#include "graph/graph_colors.h"
#include "graph/graphs.h"
#include "graph/recorded_drawing.h"
#include "picture_test.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "support/belts.h"

namespace rsq::graph {
namespace {

using image::ImageCanvas;
using testing::CountPixels;
using testing::PixelAt;
using testing::ShowsTextAt;
using testing::TextBox;

using YLabels = std::array<std::string, 11>;
using Vertices = std::array<std::pair<int, int>, 6>;

constexpr testing::TextLook kWhiteLabel{7, kWhite, kDarkBlue};

class BeltGraphTest : public testing::PictureTest {
 protected:
  void Draw(double rSquare, int32_t numberOfData) {
    belt = testing_support::ComputedBelt(rSquare, numberOfData);
    DrawBeltGraph(canvas, belt, testing_support::LevelLabel, separator);
  }

  // Label k ends 6 pixels left of the y axis and is centred on the row of tick k.
  void ExpectYLabels(const YLabels& labels) {
    for (int k = 0; k <= 10; ++k) {
      const std::string& label = labels[static_cast<size_t>(k)];
      const QRect box = TextBox(0, 0, label, 7);
      ASSERT_EQ(box.height(), 10);
      const int tickRow = 50 + 23 * k;
      EXPECT_TRUE(
          ShowsTextAt(canvas.Image(), 50 - box.width() - 6, tickRow - 5, label, kWhiteLabel));
    }
  }

  // Vertices 1 to 5 start a segment; vertex 6 ends the last one and is left out.
  void ExpectPolyline(const Vertices& vertices, Rgb color) {
    const QImage& picture = canvas.Image();
    for (size_t v = 0; v + 1 < vertices.size(); ++v) {
      EXPECT_EQ(PixelAt(picture, vertices[v].first, vertices[v].second), color)
          << vertices[v].first << ", " << vertices[v].second;
    }
    EXPECT_NE(PixelAt(picture, vertices[5].first, vertices[5].second), color);
  }

  Belt belt;
  DecimalSeparator separator{'.'};
};

TEST_F(BeltGraphTest, FrameAxesAndTicksOfTheWorkedExample) {
  Draw(0.9, 10);
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, QRect(0, 350, 385, 3), kWhite), 385 * 3);
  EXPECT_EQ(PixelAt(picture, 20, 19), kDarkBlue);
  EXPECT_EQ(PixelAt(picture, 369, 329), kDarkBlue);
  EXPECT_EQ(PixelAt(picture, 370, 329), kSilver);
  EXPECT_TRUE(ShowsTextAt(picture, 30, 3, "Confidence belt of Rsquare", {8, kBlack, kSilver}));
  EXPECT_EQ(CountPixels(picture, QRect(50, 51, 1, 22), kWhite), 22);  // above the first vertex
  EXPECT_EQ(CountPixels(picture, QRect(50, 280, 300, 1), kWhite), 300);
  EXPECT_EQ(PixelAt(picture, 351, 280), kDarkBlue);
  for (int k = 0; k <= 10; ++k) {
    const int row = 50 + 23 * k;
    EXPECT_EQ(CountPixels(picture, QRect(47, row, 3, 1), kWhite), 3) << "y tick " << k;
    EXPECT_EQ(PixelAt(picture, 46, row), kDarkBlue) << "y tick " << k;
  }
  for (int j = 0; j <= 10; ++j) {
    const int column = 50 + 30 * j;
    EXPECT_EQ(CountPixels(picture, QRect(column, 280, 1, 4), kWhite), 4) << "x tick " << j;
    EXPECT_EQ(PixelAt(picture, column, 284), kDarkBlue) << "x tick " << j;
  }
}

TEST_F(BeltGraphTest, LabelsOfTheWorkedExample) {
  Draw(0.9, 10);
  ExpectYLabels(
      {"0.99", "0.94", "0.89", "0.83", "0.78", "0.73", "0.68", "0.63", "0.57", "0.52", "0.47"});
  // Every x label starts eight pixels left of its tick; "100" reaches furthest past it.
  for (int j = 0; j <= 10; ++j) {
    EXPECT_TRUE(
        ShowsTextAt(canvas.Image(), 42 + 30 * j, 292, std::to_string(50 + 5 * j), kWhiteLabel));
  }
  EXPECT_GT(TextBox(42 + 300, 292, "100", 7).right(), TextBox(42 + 270, 292, "95", 7).right() + 30);
  const QImage& picture = canvas.Image();
  EXPECT_TRUE(ShowsTextAt(picture, 70, 50, "Rsquare ______", kWhiteLabel));
  EXPECT_TRUE(
      ShowsTextAt(picture, 70, 20, "Upper confidence limits ______", {7, kYellow, kDarkBlue}));
  EXPECT_TRUE(
      ShowsTextAt(picture, 70, 35, "Lower confidence limits ______", {7, kFuchsia, kDarkBlue}));
  EXPECT_TRUE(ShowsTextAt(picture, 250, 310, "Statistical certainity in %", kWhiteLabel));
}

// Each segment has one pixel per step along its longer axis, so the counts show that exactly
// five segments of each line were drawn, between these vertices, and none for level 7.
TEST_F(BeltGraphTest, BeltAndRSquareLineOfTheWorkedExample) {
  Draw(0.9, 10);
  const QImage& picture = canvas.Image();
  ExpectPolyline({{{50, 117}, {200, 144}, {290, 181}, {320, 210}, {335, 240}, {344, 278}}},
                 kFuchsia);
  ExpectPolyline({{{50, 73}, {200, 65}, {290, 59}, {320, 56}, {335, 54}, {344, 52}}}, kYellow);
  EXPECT_EQ(CountPixels(picture, QRect(0, 60, 385, 290), kFuchsia), 150 + 90 + 30 + 30 + 38);
  EXPECT_EQ(CountPixels(picture, QRect(0, 50, 385, 30), kYellow), 150 + 90 + 30 + 15 + 9);
  EXPECT_EQ(CountPixels(picture, QRect(345, 0, 40, 353), kFuchsia), 0);
  EXPECT_EQ(CountPixels(picture, QRect(345, 0, 40, 353), kYellow), 0);
  EXPECT_EQ(CountPixels(picture, QRect(50, 90, 300, 1), kWhite), 300);
  EXPECT_EQ(PixelAt(picture, 350, 90), kDarkBlue);
  EXPECT_EQ(PixelAt(picture, 49, 90), kDarkBlue);
}

// The exact values 0.715, 0.585, 0.455, 0.325 and 0.195 round up.
TEST_F(BeltGraphTest, YLabelsOfAnotherScale) {
  Draw(0.5, 30);
  ExpectYLabels(
      {"0.78", "0.72", "0.65", "0.59", "0.52", "0.46", "0.39", "0.33", "0.26", "0.20", "0.13"});
}

// Every lower limit of R-square 0.01 is 0: the bottom label reads 0.00 and the lower line
// runs on the x axis, drawn over it.
TEST_F(BeltGraphTest, LowerLimitsOfZeroLieOnTheXAxis) {
  Draw(0.01, 10);
  EXPECT_EQ(FitBeltScale(belt).YMin, 0);
  const std::string bottom = "0.00";
  EXPECT_TRUE(ShowsTextAt(canvas.Image(), 50 - TextBox(0, 0, bottom, 7).width() - 6, 275, bottom,
                          kWhiteLabel));
  EXPECT_EQ(CountPixels(canvas.Image(), QRect(50, 280, 294, 1), kFuchsia), 294);
  EXPECT_EQ(CountPixels(canvas.Image(), QRect(344, 280, 6, 1), kWhite), 6);
}

// R-square 0.998 puts the R-square line and the upper limits into the rows of the "Rsquare"
// legend: on both sides of its box the lines show, inside it only the legend does.
TEST_F(BeltGraphTest, LegendsHideTheLinesBeneathThem) {
  Draw(0.998, 5);
  const QImage& picture = canvas.Image();
  const int row = YOfRSquare(FitBeltScale(belt), belt.RSquareValue);
  ASSERT_GE(row, 50);
  ASSERT_LE(row, 59);
  const QRect box = TextBox(70, 50, "Rsquare ______", 7);
  EXPECT_TRUE(ShowsTextAt(picture, 70, 50, "Rsquare ______", kWhiteLabel));
  EXPECT_EQ(PixelAt(picture, 69, row), kWhite);
  EXPECT_EQ(PixelAt(picture, box.right() + 1, row), kWhite);
  EXPECT_EQ(CountPixels(picture, box, kYellow), 0);
  EXPECT_GT(CountPixels(picture, QRect(51, 50, 19, 10), kYellow), 0);
  EXPECT_GT(CountPixels(picture, QRect(box.right() + 1, 50, 20, 10), kYellow), 0);
}

// Formatting uses the separator in force, and reading back "97.5" switches a comma to a point
// after the y labels are drawn.
TEST_F(BeltGraphTest, CommaSeparatorSwitchesToAPointDuringTheFirstGraph) {
  separator = DecimalSeparator(',');
  Draw(0.9, 10);
  EXPECT_EQ(separator.Mark(), '.');
  ExpectYLabels(
      {"0,99", "0,94", "0,89", "0,83", "0,78", "0,73", "0,68", "0,63", "0,57", "0,52", "0,47"});
  testing::SavePicture(canvas.Image(), "first");
  Draw(0.9, 10);
  ExpectYLabels(
      {"0.99", "0.94", "0.89", "0.83", "0.78", "0.73", "0.68", "0.63", "0.57", "0.52", "0.47"});
}

// With a separator that is neither point nor comma "97.5" does not convert: three segments of
// each line stand, nothing after them is drawn.
TEST_F(BeltGraphTest, LabelThatDoesNotConvertEndsTheDrawing) {
  separator = DecimalSeparator('/');
  belt = testing_support::ComputedBelt(0.9, 10);
  try {
    DrawBeltGraph(canvas, belt, testing_support::LevelLabel, separator);
    FAIL() << "no conversion error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'\u206897.5\u2069' is not a valid floating point value");
  }
  const QImage& picture = canvas.Image();
  EXPECT_TRUE(
      ShowsTextAt(picture, 50 - TextBox(0, 0, "0/99", 7).width() - 6, 45, "0/99", kWhiteLabel));
  EXPECT_TRUE(ShowsTextAt(picture, 342, 292, "100", kWhiteLabel));
  EXPECT_EQ(CountPixels(picture, QRect(0, 60, 385, 290), kFuchsia), 150 + 90 + 30);
  EXPECT_EQ(CountPixels(picture, QRect(0, 50, 385, 30), kYellow), 150 + 90 + 30);
  EXPECT_EQ(PixelAt(picture, 319, 209), kFuchsia);
  EXPECT_EQ(PixelAt(picture, 320, 210), kDarkBlue);
  EXPECT_EQ(PixelAt(picture, 100, 90), kDarkBlue);                               // no R-square line
  EXPECT_EQ(CountPixels(picture, QRect(70, 20, 200, 40), kDarkBlue), 200 * 40);  // no legends
}

// Bounds 2 and -2^31 are each fine, their difference is not: the first y label fails after
// its tick is drawn.
TEST_F(BeltGraphTest, OverflowingScaleEndsTheDrawingAtTheFirstYLabel) {
  belt = testing_support::ComputedBelt(0.9, 10);
  belt.BeltTable.UpperRSquare[6] = 0.01;
  belt.BeltTable.LowerRSquare[6] = -21474836.48;
  ASSERT_EQ(YMinOfLimit(belt.BeltTable.LowerRSquare[6]), -2147483647 - 1);
  EXPECT_THROW(DrawBeltGraph(canvas, belt, testing_support::LevelLabel, separator), EIntOverflow);
  const QImage& picture = canvas.Image();
  EXPECT_EQ(CountPixels(picture, QRect(50, 51, 1, 230), kWhite), 230);
  EXPECT_EQ(CountPixels(picture, QRect(47, 50, 3, 1), kWhite), 3);
  EXPECT_EQ(CountPixels(picture, QRect(20, 19, 30, 311), kWhite), 3);  // no label, no other tick
}

// Equal bounds divide by zero at the first point of the belt, after every tick label.
TEST_F(BeltGraphTest, EqualBoundsEndTheDrawingAtTheFirstPoint) {
  belt = testing_support::ComputedBelt(0.9, 10);
  for (int i = 1; i <= 7; ++i) {
    belt.BeltTable.LowerRSquare[i] = 0.5;
    belt.BeltTable.UpperRSquare[i] = 0.5;
  }
  EXPECT_THROW(DrawBeltGraph(canvas, belt, testing_support::LevelLabel, separator), EInvalidOp);
  ExpectYLabels(
      {"0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50"});
  EXPECT_TRUE(ShowsTextAt(canvas.Image(), 342, 292, "100", kWhiteLabel));
  EXPECT_EQ(CountPixels(canvas.Image(), canvas.Image().rect(), kFuchsia), 0);
}

TEST_F(BeltGraphTest, EmptyGraphAfterwardsLeavesNoTrace) {
  Draw(0.9, 10);
  testing::SavePicture(canvas.Image(), "belt");
  DrawEmptyGraph(canvas);
  ImageCanvas fresh;
  DrawEmptyGraph(fresh);
  EXPECT_TRUE(canvas.Image() == fresh.Image());
}

// At 125 % to 200 % the graph is drawn at the screen's resolution: every label is the text drawn
// alone in the font at that size, crisp and legible, in its box scaled from the picture's.
class ScaledBeltGraphTest : public ::testing::TestWithParam<double> {};

TEST_P(ScaledBeltGraphTest, EveryLabelIsTheTextDrawnAtTheRatio) {
  const double ratio = GetParam();
  ImageCanvas canvas(ratio);
  DecimalSeparator separator('.');
  DrawBeltGraph(canvas, testing_support::ComputedBelt(0.9, 10), testing_support::LevelLabel,
                separator);
  testing::SavePicture(canvas.Image());
  const QImage& picture = canvas.Image();
  const testing::TextLook white{7, kWhite, kDarkBlue, ratio};
  const YLabels labels{"0.99", "0.94", "0.89", "0.83", "0.78", "0.73",
                       "0.68", "0.63", "0.57", "0.52", "0.47"};
  for (int k = 0; k <= 10; ++k) {
    const std::string& label = labels[static_cast<size_t>(k)];
    EXPECT_TRUE(ShowsTextAt(picture, 50 - TextBox(0, 0, label, 7).width() - 6, 50 + 23 * k - 5,
                            label, white));
  }
  for (int j = 0; j <= 10; ++j) {
    EXPECT_TRUE(ShowsTextAt(picture, 42 + 30 * j, 292, std::to_string(50 + 5 * j), white));
  }
  EXPECT_TRUE(
      ShowsTextAt(picture, 30, 3, "Confidence belt of Rsquare", {8, kBlack, kSilver, ratio}));
  EXPECT_TRUE(ShowsTextAt(picture, 70, 50, "Rsquare ______", white));
  EXPECT_TRUE(ShowsTextAt(picture, 70, 20, "Upper confidence limits ______",
                          {7, kYellow, kDarkBlue, ratio}));
  EXPECT_TRUE(ShowsTextAt(picture, 70, 35, "Lower confidence limits ______",
                          {7, kFuchsia, kDarkBlue, ratio}));
  EXPECT_TRUE(ShowsTextAt(picture, 250, 310, "Statistical certainity in %", white));
  // The R-square line on row 90, columns 50 to 349, covers those pixels scaled.
  const auto device = [ratio](int coordinate) {
    return static_cast<int>(std::lround(coordinate * ratio));
  };
  const QRect line(QPoint(device(50), device(90)), QPoint(device(350) - 1, device(91) - 1));
  EXPECT_EQ(CountPixels(picture, line, kWhite), line.width() * line.height());
  EXPECT_EQ(PixelAt(picture, device(350), device(90)), kDarkBlue);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledBeltGraphTest, ::testing::Values(1.25, 1.5, 1.75, 2.0));

// On a screen of another scale the window draws what it shows again on a canvas at the new ratio:
// the same picture as a fresh drawing there, and back at 1 today's picture.
TEST(DeviceRatioChangeTest, DrawsTheSamePictureAgainAtTheNewRatio) {
  const Belt belt = testing_support::ComputedBelt(0.9, 10);
  auto canvas = std::make_unique<ImageCanvas>();
  RecordingCanvas recorder(*canvas);
  DecimalSeparator separator('.');
  DrawEmptyGraph(recorder);
  DrawBeltGraph(recorder, belt, testing_support::LevelLabel, separator);
  const QImage atOne = canvas->Image().copy();
  for (const double ratio : {1.5, 2.0, 1.0}) {
    auto atRatio = std::make_unique<ImageCanvas>(ratio);
    recorder.MoveOnto(*atRatio);
    canvas = std::move(atRatio);
    ImageCanvas fresh(ratio);
    DrawBeltGraph(fresh, belt, testing_support::LevelLabel, separator);
    EXPECT_TRUE(canvas->Image() == fresh.Image()) << ratio;
  }
  EXPECT_TRUE(canvas->Image() == atOne);
  // Settings and pen position carry over: the next drawing starts where the last one ended.
  DrawEmptyGraph(recorder);
  ImageCanvas empty;
  DrawEmptyGraph(empty);
  EXPECT_TRUE(canvas->Image() == empty.Image());
}

// A long session writes more different texts than the canvas keeps laid out (the y labels of
// these belts alone are more than 64): each picture is still the one a new canvas draws.
TEST(LongSessionTest, EveryBeltIsDrawnAsOnANewCanvas) {
  ImageCanvas session;
  DecimalSeparator separator('.');
  for (int step = 1; step <= 19; ++step) {
    const Belt belt = testing_support::ComputedBelt(step * 0.05, 10 + step);
    DrawEmptyGraph(session);
    DrawBeltGraph(session, belt, testing_support::LevelLabel, separator);
    ImageCanvas fresh;
    DrawBeltGraph(fresh, belt, testing_support::LevelLabel, separator);
    EXPECT_TRUE(session.Image() == fresh.Image()) << step;
  }
}

}  // namespace
}  // namespace rsq::graph
