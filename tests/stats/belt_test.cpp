/*
 * Tests the confidence limits computed for an R squared value and a number of data. A Belt needs
 * its inputs and deviates first, then PrepareBelt, which derives RValue, ZValue and ZStdError in
 * that order, and then ComputeLevel for each level, which fills that level's slots in BeltTable.
 * The tests compare the limits with worked examples, check their order across the input range, and
 * check which fields are already written when a calculation faults. ComputedBelt supplies a belt
 * that has been through all these steps.
 */
#include "stats/belt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "stats/confidence_levels.h"
#include "support/belts.h"

namespace rsq {
namespace {

using testing_support::BeltInputs;
using testing_support::ComputedBelt;

// Expected texts for one pair of inputs. The limits array counts from 0 and the belt's slots from
// 1, so level i is found at limits[i - 1].
struct WorkedExample {
  double rSquare;
  int32_t numberOfData;
  // Lower and upper limit texts of levels 1 to 7.
  const char* limits[kLevelCount][2];
};

// Checked against a 50-digit decimal evaluation of the same formulas.
const WorkedExample kWorkedExamples[] = {
    {0.9,
     10,
     {{"   0.839", "   0.939"},
      {"   0.778", "   0.957"},
      {"   0.693", "   0.970"},
      {"   0.628", "   0.976"},
      {"   0.561", "   0.981"},
      {"   0.474", "   0.985"},
      {"   0.269", "   0.991"}}},
    {0.01,
     10,
     {{"   0.000", "   0.116"},
      {"   0.000", "   0.239"},
      {"   0.000", "   0.382"},
      {"   0.000", "   0.471"},
      {"   0.000", "   0.546"},
      {"   0.000", "   0.626"},
      {"   0.000", "   0.761"}}},
    {0.998,
     5,
     {{"   0.995", "   0.999"},
      {"   0.990", "   1.000"},
      {"   0.980", "   1.000"},
      {"   0.968", "   1.000"},
      {"   0.953", "   1.000"},
      {"   0.926", "   1.000"},
      {"   0.810", "   1.000"}}},
    {0.5,
     20,
     {{"   0.379", "   0.608"},
      {"   0.290", "   0.674"},
      {"   0.201", "   0.734"},
      {"   0.148", "   0.767"},
      {"   0.106", "   0.793"},
      {"   0.063", "   0.821"},
      {"   0.007", "   0.870"}}},
};

TEST(Belt, WorkedExamplesGiveTheGridTexts) {
  for (const WorkedExample& example : kWorkedExamples) {
    Belt belt = ComputedBelt(example.rSquare, example.numberOfData);
    for (int i = 1; i <= kLevelCount; ++i) {
      SCOPED_TRACE(testing::Message()
                   << "R2 " << example.rSquare << " n " << example.numberOfData << " level " << i);
      // For R2 0.9, n 10 and level 4, z is 1.8184 and its error 0.37796, so 1.96 errors are
      // 0.7408. The lower z is 1.0776, whose tanh 0.7923 squares to 0.628; the upper z 2.5593
      // gives 0.976.
      EXPECT_EQ(FormatLimit(belt.BeltTable.LowerRSquare[i], '.'), example.limits[i - 1][0]);
      EXPECT_EQ(FormatLimit(belt.BeltTable.UpperRSquare[i], '.'), example.limits[i - 1][1]);
    }
  }
}

TEST(Belt, DefaultsGiveTheIntermediates) {
  Belt belt;
  SetDefaultInputs(belt);
  SetDeviates(belt);
  EXPECT_EQ(belt.RSquareValue, 0.9);
  EXPECT_EQ(belt.NumberOfData, 10);
  PrepareBelt(belt);
  // r is the square root of 0.9, z is half of ln((1 + r) / (1 - r)), and the standard error is 1 /
  // sqrt(10 - 3).
  EXPECT_NEAR(belt.RValue, 0.948683298, 1e-9);
  EXPECT_NEAR(belt.ZValue, 1.818446459, 1e-9);
  EXPECT_NEAR(belt.ZStdError, 0.377964473, 1e-9);
}

TEST(Belt, DeviatesFillSlotsOneToSevenAndLeaveSlotEight) {
  Belt belt;
  SetDeviates(belt);
  const double expected[] = {0.6745, 1.15, 1.645, 1.96, 2.241, 2.576, 3.29};
  for (int i = 1; i <= kLevelCount; ++i) EXPECT_EQ(belt.Deviates[i], expected[i - 1]);
  // Slot 8 is a valid index that no level uses, so it keeps its zero, while 0 and 9 are outside
  // the slots and throw.
  EXPECT_EQ(belt.Deviates[8], 0.0);
  EXPECT_THROW(belt.Deviates[0], ERangeError);
  EXPECT_THROW(belt.Deviates[9], ERangeError);
}

TEST(Belt, NegativeLowerRIsClampedToPositiveZeroBeforeSquaring) {
  Belt belt = ComputedBelt(0.01, 10);
  for (int i = 1; i <= kLevelCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(belt.BeltTable.LowerZ[i], 0.0);
    // Compared as bits because -0.0 would pass as equal to 0.0. Without the clamp, squaring would
    // turn a negative r into a positive limit: at level 1 the lower z is about -0.155, which would
    // give 0.024 instead of 0.
    EXPECT_EQ(std::bit_cast<uint64_t>(belt.BeltTable.LowerRSquare[i]), 0u);
  }
}

// Every limit a valid input can give keeps the belt's order and prints in 8 characters.
TEST(Belt, InvariantsHoldAcrossTheAcceptedInputs) {
  const int32_t counts[] = {5, 6, 7, 10, 30, 100, 1000, 100000, 2147483647};
  for (int step = 0; step <= 200; ++step) {
    // Step 0 gives 0.0011 and step 200 gives 0.998, so both ends are tested.
    double rSquare = 0.0011 + step * (0.998 - 0.0011) / 200;
    for (int32_t n : counts) {
      SCOPED_TRACE(testing::Message() << "R2 " << rSquare << " n " << n);
      Belt belt = ComputedBelt(rSquare, n);
      const BeltLimits& t = belt.BeltTable;
      for (int i = 1; i <= kLevelCount; ++i) {
        ASSERT_LT(t.LowerZ[i], belt.ZValue);
        ASSERT_LT(belt.ZValue, t.UpperZ[i]);
        ASSERT_GE(t.LowerRSquare[i], 0.0);
        ASSERT_LE(t.LowerRSquare[i], t.UpperRSquare[i]);
        // Strictly below 1 as a value, even where three decimals round the text up to 1.000.
        ASSERT_LT(t.UpperRSquare[i], 1.0);
        // Deviates grow with the level, so each belt must enclose the one before. Equality is
        // allowed because several lower limits may be clamped to 0.
        if (i > 1) {
          ASSERT_LE(t.LowerRSquare[i], t.LowerRSquare[i - 1]);
          ASSERT_GE(t.UpperRSquare[i], t.UpperRSquare[i - 1]);
        }
        for (double limit : {t.LowerRSquare[i], t.UpperRSquare[i]}) {
          std::string text = FormatLimit(limit, '.');
          ASSERT_EQ(text.size(), 8u) << text;
          ASSERT_EQ(text.substr(0, 3), "   ");
        }
      }
    }
  }
}

// The whole belt as bit patterns, so that a change of sign on a zero or in the last place shows up
// where == on doubles might not. Slot 8 is included, so a stray write there is noticed too.
std::vector<uint64_t> Bits(const Belt& belt) {
  std::vector<uint64_t> bits = {
      static_cast<uint64_t>(belt.NumberOfData), std::bit_cast<uint64_t>(belt.ZStdError),
      std::bit_cast<uint64_t>(belt.RValue), std::bit_cast<uint64_t>(belt.RSquareValue),
      std::bit_cast<uint64_t>(belt.ZValue)};
  const BeltLimits& t = belt.BeltTable;
  for (const Slots* series :
       {&belt.Deviates, &t.LowerRSquare, &t.UpperRSquare, &t.LowerZ, &t.UpperZ}) {
    for (int i = Slots::kFirst; i <= Slots::kLast; ++i) {
      bits.push_back(std::bit_cast<uint64_t>((*series)[i]));
    }
  }
  return bits;
}

TEST(Belt, ComputingTwiceWritesTheSameBits) {
  for (double rSquare : {0.9, 0.01, 0.998, 0.5, 0.123456789}) {
    Belt belt = ComputedBelt(rSquare, 17);
    std::vector<uint64_t> first = Bits(belt);
    // The second run works on a belt that already holds results, so it differs if any step reads
    // an old output. The fresh belt below checks that nothing is carried over between belts.
    PrepareBelt(belt);
    for (int i = 1; i <= kLevelCount; ++i) ComputeLevel(belt, i);
    EXPECT_EQ(Bits(belt), first) << rSquare;
    EXPECT_EQ(Bits(ComputedBelt(rSquare, 17)), first) << rSquare;
  }
}

TEST(Belt, FaultsLeaveLaterFieldsAsTheyWere) {
  const double kOld = 123.0;
  // n - 3 decides the first five: 3 gives a division by zero and 2 the root of -1; -2147483645
  // gives -2147483648, which still fits, and one less overflows. The last two fail earlier, in z:
  // R2 1 makes 1 - r zero, and 1.5 makes it negative, so the logarithm has no value.
  const struct {
    double rSquare;
    int32_t numberOfData;
    const char* message;
    bool zValueWritten;
  } cases[] = {
      {0.9, 3, "Floating point division by zero", true},
      {0.9, 2, "Invalid floating point operation", true},
      {0.9, -2147483645, "Invalid floating point operation", true},
      {0.9, -2147483646, "Integer overflow", true},
      {0.9, -2147483647 - 1, "Integer overflow", true},
      {1.0, 10, "Floating point division by zero", false},
      {1.5, 10, "Invalid floating point operation", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rSquare << " " << c.numberOfData);
    Belt belt = BeltInputs(c.rSquare, c.numberOfData);
    // A marker that none of these cases would compute, so a field still holding it was not written
    // before the fault.
    belt.RValue = belt.ZValue = belt.ZStdError = kOld;
    try {
      PrepareBelt(belt);
      ADD_FAILURE() << "no fault";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_NE(belt.RValue, kOld);
    EXPECT_EQ(belt.ZValue != kOld, c.zValueWritten);
    EXPECT_EQ(belt.ZStdError, kOld);
  }
  // A negative R squared fails at the very first step, the square root that gives RValue.
  Belt negative = BeltInputs(-0.5, 10);
  EXPECT_THROW(PrepareBelt(negative), EInvalidOp);
}

TEST(Belt, LevelOutsideTheSlotsIsARangeError) {
  Belt belt = ComputedBelt(0.9, 10);
  EXPECT_THROW(ComputeLevel(belt, 0), ERangeError);
  EXPECT_THROW(ComputeLevel(belt, 9), ERangeError);
}

TEST(ZToR, IsTheHyperbolicTangent) {
  EXPECT_EQ(ZToR(0.0), Extended{0.0});
  for (double x : {-2.5, -0.3, 1e-6, 0.5, 1.818446459, 6.5}) {
    SCOPED_TRACE(x);
    // The tolerance is a few units in the last place of a double just below 1.
    EXPECT_NEAR(ToDouble(ZToR(x)), std::tanh(x), 4e-16);
  }
  // e^-800 is near 10^-347, far too small to change a 1 it is added to or subtracted from, so the
  // result is exactly -1.
  EXPECT_EQ(ZToR(-400.0), Extended{-1.0});
  EXPECT_THROW(ZToR(6000.0), EOverflow);  // e^12000 is beyond extended
}

}  // namespace
}  // namespace rsq
