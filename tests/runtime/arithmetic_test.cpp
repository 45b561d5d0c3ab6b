#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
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

// The largest finite and the smallest normal extended values, the same bits on every backend.
const Extended kMax = FromX87Bits({~uint64_t{0}, 0x7FFE});
const Extended kMinNormal = FromX87Bits({uint64_t{1} << 63, 0x0001});
const Extended kNaN = std::numeric_limits<double>::quiet_NaN();
const Extended kTwoTo63 = 9223372036854775808.0;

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
      {"max/min", [] { CheckedDivide(kMax, kMinNormal); }, kOverflow},
      {"sqrt(-1)", [] { CheckedSqrt(-1); }, kInvalid},
      {"sqrt(nan)", [] { CheckedSqrt(kNaN); }, kInvalid},
      {"ln(0)", [] { CheckedLn(0); }, kZeroDivide},
      {"ln(-1)", [] { CheckedLn(-1); }, kInvalid},
      {"exp(11357)", [] { CheckedExp(11357); }, kOverflow},
      {"double(1e309)", [] { ToDouble(Ldexp(1, 1027)); }, kOverflow},
      {"double(-max - 1 ulp)", [] { ToDouble(-NextAfter(DBL_MAX, kMax)); }, ""},
      {"double(-max - half ulp)", [] { ToDouble(-(DBL_MAX + Ldexp(1, 970))); }, kOverflow},
      {"round(2^63)", [] { Round(kTwoTo63); }, kInvalid},
      {"round(2^63 - 0.5)", [] { Round(kTwoTo63 - 0.5); }, kInvalid},  // the tie goes to 2^63
      {"round(-2^63 - 0.5)", [] { Round(-kTwoTo63 - 0.5); }, ""},
      {"round(nan)", [] { Round(kNaN); }, kInvalid},
      // Quiet: underflow, exact results at the edges.
      {"sqrt(-0)", [] { CheckedSqrt(-0.0); }, ""},
      {"exp(-20000)", [] { CheckedExp(-20000); }, ""},
      {"double(1e-400)", [] { ToDouble(Ldexp(1, -1330)); }, ""},
      {"double(max + a little)", [] { ToDouble(Extended{DBL_MAX} * (1 + Ldexp(1, -60))); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf(c.operation), c.message);
  }
}

TEST(CheckedFloatingPoint, ExceptionClasses) {
  EXPECT_THROW(CheckedDivide(1, 0), EZeroDivide);
  EXPECT_THROW(CheckedSqrt(-1), EInvalidOp);
  EXPECT_THROW(ToDouble(Ldexp(1, 1030)), EOverflow);
  EXPECT_THROW(CheckedLn(0), EMathError);
  EXPECT_EQ(ToDouble(Ldexp(1, -1330)), 0.0);
  EXPECT_TRUE(SignBit(CheckedSqrt(-0.0)));
}

TEST(Round, NearestWithTiesToEven) {
  const struct {
    Extended value;
    int64_t expected;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {0.5, 0},
      {1.5, 2},
      {96.5, 96},
      {97.5, 98},
      {45.5, 46},
      {46.5, 46},
      {2.4999999999, 2},
      {-2.6, -3},
      {0.5 + Ldexp(1, -63), 1},  // just above the tie, in the last bit of extended
      {INT64_MAX, INT64_MAX},
      {-kTwoTo63, INT64_MIN},
      {kTwoTo63 - 1.5, INT64_MAX - 1},
      {Ldexp(1, 62) - 0.5, INT64_C(1) << 62},  // ties on both sides of 2^62
      {Ldexp(1, 62) + 0.5, INT64_C(1) << 62},
      {Ldexp(1, 62) + 1.5, (INT64_C(1) << 62) + 2},
      {-(Ldexp(1, 62) - 1.5), -(INT64_C(1) << 62) + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StoreAsDouble(c.value));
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
  volatile double tiny = 0x1p-63;
  EXPECT_NE(Extended{1.0} + tiny, Extended{1.0});
}

}  // namespace
}  // namespace rsq
