#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "runtime/errors.h"

namespace rsq {
namespace {

// The message of the exception an operation raises, or "" when it raises none.
std::string MessageOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

const std::string kInvalid = "Invalid floating point operation";
const std::string kZeroDivide = "Floating point division by zero";
const std::string kOverflow = "Floating point overflow";

TEST(CheckedFloatingPoint, FaultsRaiseWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void()> operation;
    std::string message;
  };
  const Case cases[] = {
      {"1/0", [] { CheckedDivide(1, 0); }, kZeroDivide},
      {"-1/0", [] { CheckedDivide(-1, 0); }, kZeroDivide},
      {"0/0", [] { CheckedDivide(0, 0); }, kInvalid},
      {"max/min", [] { CheckedDivide(LDBL_MAX, LDBL_MIN); }, kOverflow},
      {"sqrt(-1)", [] { CheckedSqrt(-1); }, kInvalid},
      {"sqrt(nan)", [] { CheckedSqrt(std::nanl("")); }, kInvalid},
      {"ln(0)", [] { CheckedLn(0); }, kZeroDivide},
      {"ln(-1)", [] { CheckedLn(-1); }, kInvalid},
      {"exp(11357)", [] { CheckedExp(11357); }, kOverflow},
      {"double(1e309)", [] { ToDouble(1e309L); }, kOverflow},
      {"round(2^63)", [] { Round(9223372036854775808.0L); }, kInvalid},
      {"round(nan)", [] { Round(std::nanl("")); }, kInvalid},
      // Quiet: underflow, exact results at the edges.
      {"sqrt(-0)", [] { CheckedSqrt(-0.0L); }, ""},
      {"exp(-20000)", [] { CheckedExp(-20000); }, ""},
      {"double(1e-400)", [] { ToDouble(1e-400L); }, ""},
      {"double(max + a little)", [] { ToDouble(static_cast<long double>(DBL_MAX) * (1 + 1e-18L)); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf(c.operation), c.message);
  }
}

TEST(CheckedFloatingPoint, ExceptionClasses) {
  EXPECT_THROW(CheckedDivide(1, 0), EZeroDivide);
  EXPECT_THROW(CheckedSqrt(-1), EInvalidOp);
  EXPECT_THROW(ToDouble(1e309L), EOverflow);
  EXPECT_THROW(CheckedLn(0), EMathError);
  EXPECT_EQ(ToDouble(1e-400L), 0.0);
  EXPECT_TRUE(std::signbit(CheckedSqrt(-0.0L)));
}

TEST(Round, NearestWithTiesToEven) {
  const struct {
    long double value;
    int64_t expected;
  } cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-1.5L, -2},
      {0.5L, 0},
      {1.5L, 2},
      {96.5L, 96},
      {97.5L, 98},
      {45.5L, 46},
      {46.5L, 46},
      {2.4999999999L, 2},
      {-2.6L, -3},
      {9223372036854775807.0L, INT64_MAX},
      {-9223372036854775808.0L, INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(Round(c.value), c.expected);
  }
}

TEST(CheckedInteger, OverflowAndRange) {
  EXPECT_EQ(CheckedSub32(-2147483645, 3), INT32_MIN);
  EXPECT_EQ(MessageOf([] { CheckedSub32(-2147483646, 3); }), "Integer overflow");
  EXPECT_THROW(CheckedAdd32(INT32_MAX, 1), EIntOverflow);
  EXPECT_THROW(CheckedMul32(65536, 32768), EIntOverflow);
  EXPECT_THROW(CheckedAdd64(INT64_MAX, 1), EIntOverflow);
  EXPECT_THROW(CheckedSub64(INT64_MIN, 1), EIntOverflow);
  EXPECT_EQ(CheckedMul32(-65536, 32768), INT32_MIN);

  EXPECT_EQ(RangeChecked32(INT32_MIN), INT32_MIN);
  EXPECT_EQ(RangeChecked32(INT32_MAX), INT32_MAX);
  EXPECT_EQ(MessageOf([] { RangeChecked32(int64_t{INT32_MAX} + 1); }), "Range check error");
  EXPECT_THROW(RangeChecked32(int64_t{INT32_MIN} - 1), ERangeError);
  EXPECT_THROW(CheckIndex(0, 1, 8), ERangeError);
  EXPECT_THROW(CheckIndex(9, 1, 8), ERangeError);
  EXPECT_NO_THROW(CheckIndex(8, 1, 8));
}

TEST(FloatingPointMode, DefaultModeIsRestored) {
  SetDefaultFloatingPointMode();
  EXPECT_TRUE(IsDefaultFloatingPointMode());
  std::fesetround(FE_UPWARD);
  EXPECT_FALSE(IsDefaultFloatingPointMode());
  SetDefaultFloatingPointMode();
  EXPECT_TRUE(IsDefaultFloatingPointMode());
  // Extended precision is really in force: 1 + 2^-63 survives.
  volatile long double tiny = 0x1p-63L;
  EXPECT_NE(1.0L + tiny, 1.0L);
}

}  // namespace
}  // namespace rsq
