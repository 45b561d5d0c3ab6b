#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/errors.h"

// The x87 unit's control word, where the C library gives it.
#if defined(__x86_64__) && defined(__GLIBC__)
#include <fpu_control.h>
#define RSQ_TEST_X87_CONTROL_WORD
#endif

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

// The next extended value above a positive one whose significand is not all ones.
Extended NextUp(Extended x) {
  const X87Bits bits = ToX87Bits(x);
  return FromX87Bits({bits.significand + 1, bits.signExponent});
}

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
      {"double(-max - 1 ulp)", [] { ToDouble(-NextUp(DBL_MAX)); }, ""},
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

// The processor's floating-point environment, back as it was at the end of the scope: the
// rounding mode and, on x86, the x87 unit's precision.
class ProcessorModeGuard {
 public:
  ProcessorModeGuard() {
    std::fegetenv(&environment_);
#ifdef RSQ_TEST_X87_CONTROL_WORD
    _FPU_GETCW(x87ControlWord_);
#endif
  }
  ~ProcessorModeGuard() {
    std::fesetenv(&environment_);
#ifdef RSQ_TEST_X87_CONTROL_WORD
    _FPU_SETCW(x87ControlWord_);
#endif
  }
  ProcessorModeGuard(const ProcessorModeGuard&) = delete;
  ProcessorModeGuard& operator=(const ProcessorModeGuard&) = delete;

 private:
  std::fenv_t environment_{};
#ifdef RSQ_TEST_X87_CONTROL_WORD
  fpu_control_t x87ControlWord_ = 0;
#endif
};

// True when the processor's double arithmetic does not round to nearest: 1 ± 2^-60 moves off 1.
bool DoubleRoundsOffNearest() {
  volatile double one = 1.0;
  volatile double tiny = 0x1p-60;
  return one + tiny != one || one - tiny != one;
}

bool SetRounding(int mode) { return std::fesetround(mode) == 0 && DoubleRoundsOffNearest(); }

#ifdef RSQ_TEST_X87_CONTROL_WORD
// The x87 unit's precision control; true when its long double arithmetic then loses 2^-63.
bool SetX87Precision(fpu_control_t precision) {
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~_FPU_EXTENDED) | precision);
  _FPU_SETCW(word);
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-63L;
  return one + tiny == one;
}
#endif

// A mode of the processor, set; false when the processor does not show it.
struct ProcessorMode {
  const char* name;
  std::function<bool()> set;
};

std::vector<ProcessorMode> ProcessorModes() {
  std::vector<ProcessorMode> modes = {
      {"to nearest", [] { return std::fegetround() == FE_TONEAREST && !DoubleRoundsOffNearest(); }},
      {"upward", [] { return SetRounding(FE_UPWARD); }},
      {"downward", [] { return SetRounding(FE_DOWNWARD); }},
      {"toward zero", [] { return SetRounding(FE_TOWARDZERO); }},
  };
#ifdef RSQ_TEST_X87_CONTROL_WORD
  modes.push_back({"x87 at 53 bits", [] { return SetX87Precision(_FPU_DOUBLE); }});
  modes.push_back({"x87 at 24 bits, upward",
                   [] { return SetX87Precision(_FPU_SINGLE) && SetRounding(FE_UPWARD); }});
#endif
  return modes;
}

constexpr uint16_t kExponentOfOne = 0x3FFF;

// 1 + k * 2^-63: k units in the last place above 1.
X87Bits OnePlusUlps(uint64_t k) { return {X87Bits::kIntegerBit + k, kExponentOfOne}; }

// The program relies on MPFR rounding every extended result itself, to nearest at 64 bits: the
// processor's rounding mode and the x87 unit's precision have no say. Each result differs at the
// 64th bit from what 53 bits or another rounding would give.
TEST(ExtendedPrecision, RoundsToNearestAt64BitsWhateverTheProcessorsMode) {
  const struct {
    const char* name;
    std::function<Extended()> compute;
    X87Bits nearest;
  } cases[] = {
      {"1 + 2^-63", [] { return 1 + Ldexp(1, -63); }, OnePlusUlps(1)},
      {"1 + 2^-64, a tie", [] { return 1 + Ldexp(1, -64); }, OnePlusUlps(0)},
      {"1 + 3 * 2^-64, a tie", [] { return 1 + Ldexp(3, -64); }, OnePlusUlps(2)},
      {"1 - 2^-66", [] { return 1 - Ldexp(1, -66); }, OnePlusUlps(0)},
      {"(1 + 2^-32)^2, a tie",
       [] {
         const Extended factor = 1 + Ldexp(1, -32);
         return factor * factor;
       },
       OnePlusUlps(uint64_t{1} << 32)},
      // 2^65 / 3 lies 2/3 above an integer: the nearest is (2^65 + 1) / 3.
      {"1 / 3", [] { return Extended{1} / 3; }, {2 * (UINT64_MAX / 3) + 1, kExponentOfOne - 2}},
      // 2^66 / 5 lies 4/5 above an integer: the nearest is (2^66 + 1) / 5.
      {"0.1", [] { return ParseExtended("0.1"); }, {4 * (UINT64_MAX / 5) + 1, kExponentOfOne - 4}},
      {"double of 1 + 2^-53 + 2^-63",
       [] { return Extended{ToDouble(1 + Ldexp(1, -53) + Ldexp(1, -63))}; },
       OnePlusUlps(uint64_t{1} << 11)},
      {"double of 1 + 2^-53, a tie", [] { return Extended{ToDouble(1 + Ldexp(1, -53))}; },
       OnePlusUlps(0)},
  };
  for (const ProcessorMode& mode : ProcessorModes()) {
    SCOPED_TRACE(mode.name);
    const ProcessorModeGuard restore;
    ASSERT_TRUE(mode.set()) << "the processor did not take the mode";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(ToX87Bits(c.compute()), c.nearest);
    }
  }
}

}  // namespace
}  // namespace rsq
