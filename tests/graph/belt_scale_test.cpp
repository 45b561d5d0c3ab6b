#include "graph/belt_scale.h"

#include <gtest/gtest.h>

#include "picture_test.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "runtime/text_to_number.h"
#include "support/belts.h"

namespace rsq::graph {
namespace {

struct LimitCase {
  double limit;
  int32_t bound;
};

// A whole hundredfold limit is an exact tie, which goes to the even neighbour.
TEST(BeltScale, YMaxRoundsTheHundredfoldUpperLimitPlusAHalf) {
  for (const LimitCase& c : {LimitCase{0.985, 99},
                             {0.96, 96},
                             {0.97, 98},
                             {0.962, 97},
                             {0.775, 78},
                             {1.0, 100},
                             {0.0, 0}}) {
    EXPECT_EQ(YMaxOfLimit(c.limit), c.bound) << c.limit;
  }
}

TEST(BeltScale, YMinRoundsTheHundredfoldLowerLimitMinusAHalf) {
  for (const LimitCase& c : {LimitCase{0.474, 47},
                             {0.46, 46},
                             {0.47, 46},
                             {0.135, 13},
                             {0.0, 0},
                             {0.01, 0},
                             {0.03, 2}}) {
    EXPECT_EQ(YMinOfLimit(c.limit), c.bound) << c.limit;
  }
}

TEST(BeltScale, FittedToTheNinetyNinePercentLimits) {
  const BeltScale scale = FitBeltScale(testing_support::ComputedBelt(0.9, 10));
  EXPECT_EQ(scale.YMax, 99);
  EXPECT_EQ(scale.YMin, 47);
  const BeltScale other = FitBeltScale(testing_support::ComputedBelt(0.5, 30));
  EXPECT_EQ(other.YMax, 78);
  EXPECT_EQ(other.YMin, 13);
  EXPECT_EQ(other.YDivisions, 10);
  EXPECT_EQ(other.XDivisions, 10);
  EXPECT_EQ(other.PlotWidth, 300);
  EXPECT_EQ(other.PlotHeight, 230);
  EXPECT_EQ(other.XMin, 50);
  EXPECT_EQ(other.XMax, 100);
}

TEST(BeltScale, PercentagesOfTheLevelsFallOnTheirColumns) {
  const BeltScale scale;
  const std::pair<double, int32_t> cases[] = {{50, 50},    {75, 200}, {90, 290},   {95, 320},
                                              {97.5, 335}, {99, 344}, {99.9, 349}, {100, 350}};
  for (const auto& [percentage, x] : cases) {
    EXPECT_EQ(XOfPercentage(scale, percentage), x) << percentage;
  }
}

// The quotient is rounded to double before Round: for 0.01 it is 2.5 plus 5e-17 in extended,
// exactly 2.5 as a double, and the tie goes to 2.
TEST(BeltScale, RSquareValuesFallOnTheirRows) {
  BeltScale scale;
  scale.YMax = 99;
  scale.YMin = 47;
  EXPECT_EQ(YOfRSquare(scale, 0.47), 280);
  EXPECT_EQ(YOfRSquare(scale, 0.99), 50);
  EXPECT_EQ(YOfRSquare(scale, 0.9), 90);
  scale.YMax = 92;
  scale.YMin = 0;
  EXPECT_EQ(YOfRSquare(scale, 0.01), 278);
  EXPECT_EQ(YOfRSquare(scale, 0.03), 272);
  EXPECT_EQ(YOfRSquare(scale, 0.0), 280);
}

TEST(BeltScale, BoundsAndCoordinatesBeyondThirtyTwoBitsAreRangeErrors) {
  EXPECT_THROW(YMaxOfLimit(1e8), ERangeError);
  EXPECT_THROW(YMinOfLimit(-1e8), ERangeError);
  EXPECT_THROW(XOfPercentage(BeltScale{}, 1e9), ERangeError);
  BeltScale scale;
  scale.YMax = 1;
  EXPECT_THROW(YOfRSquare(scale, -1e7), ERangeError);
}

TEST(BeltScale, DegenerateOrOverflowingRangesFail) {
  BeltScale scale;
  scale.YMax = 50;
  scale.YMin = 50;
  EXPECT_THROW(YOfRSquare(scale, 0.6), EZeroDivide);
  EXPECT_THROW(YOfRSquare(scale, 0.5), EInvalidOp);
  scale.YMax = 2;
  scale.YMin = -2147483647 - 1;
  EXPECT_THROW(YOfRSquare(scale, 0.5), EIntOverflow);
}

TEST(BeltScale, TickLabelsAreFixedPointWithTheirDecimals) {
  EXPECT_EQ(TickLabelText(TextToExtended("0.715", '.'), 2), "0.72");
  EXPECT_EQ(TickLabelText(TextToExtended("0.195", '.'), 2), "0.20");
  EXPECT_EQ(TickLabelText(50, 0), "50");
  EXPECT_EQ(TickLabelText(100, 0), "100");
  EXPECT_EQ(TickLabelText(0, 2), "0.00");
  DecimalSeparatorGuard comma(',');
  EXPECT_EQ(TickLabelText(TextToExtended("0.99", '.'), 2), "0,99");
}

}  // namespace
}  // namespace rsq::graph
