#include "runtime/extended_x87_exp_ln.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/extended.h"

namespace rsq {
namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) correctly rounded to 64 bits; only for results in the normal range.
long double Reference(MpfrFunction f, long double x) {
  mpfr_t in;
  mpfr_t out;
  mpfr_init2(in, 64);
  mpfr_init2(out, 64);
  mpfr_set_ld(in, x, MPFR_RNDN);
  f(out, in, MPFR_RNDN);
  const long double result = mpfr_get_ld(out, MPFR_RNDN);
  mpfr_clear(in);
  mpfr_clear(out);
  return result;
}

std::string Hex(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

TEST(RoundedIfClear, AnswersOnlyWhereNoTieIsWithinTheBound) {
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double hi, lo, bound;
    std::optional<long double> expected;
  };
  const Case cases[] = {
      {1.5L, 0x1p-65L, 0x1p-80L, 1.5L},
      {1.5L, -0x1p-65L, 0x1p-80L, 1.5L},
      {1.5L, 0x1p-64L, 0x1p-80L, std::nullopt},  // the tie itself
      {1.5L, 0x1p-64L - 0x1p-79L, 0x1p-80L, 1.5L},
      {1.5L, 0x1p-64L - 0x1p-81L, 0x1p-80L, std::nullopt},
      {-1.5L, -(0x1p-64L - 0x1p-81L), 0x1p-80L, std::nullopt},
      {-1.5L, 0x1p-66L, 0x1p-80L, -1.5L},
      {3.0L, 0x1p-64L, 0x1p-80L, 3.0L},  // the unit in the last place of 3 is 2^-62
      {3.0L, 0x1p-63L, 0x1p-80L, std::nullopt},
      // Below a power of two the ties lie twice as close; those are left to MPFR.
      {1.0L, 0x1p-70L, 0x1p-80L, std::nullopt},
      {1.0L, -0x1p-70L, 0x1p-80L, std::nullopt},
      {0.0L, 0x1p-70L, 0x1p-80L, std::nullopt},
      {inf, 0, 0x1p-80L, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.hi) + " + " + Hex(c.lo) + " within " + Hex(c.bound));
    EXPECT_EQ(x87_exp_ln::RoundedIfClear(c.hi, c.lo, c.bound), c.expected);
  }
}

// Arguments from the edges of the fast evaluation and of its reduction, and random ones of every
// magnitude in it; the evaluation must agree with MPFR wherever it answers, and answer nearly
// always (else the comparison would prove little).
std::vector<long double> ExpArguments() {
  std::vector<long double> arguments = {
      0x1p-16000L,
      1e-30L,
      0x1p-64L,
      0x1p-63L,
      0.5L,
      1,
      2,
      0.6931471805599453094L,
      0.0054152123481245725L,  // about ln2 / 128, where the reduction changes n
      10,
      11000,
      std::nextafter(11000.0L, 0.0L)};
  const size_t edges = arguments.size();
  for (size_t i = 0; i < edges; ++i) arguments.push_back(-arguments[i]);
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<long double> unit(-1, 1);
  std::uniform_real_distribution<long double> binade(-60, 13.4L);
  for (int i = 0; i < 100000; ++i) {
    arguments.push_back(std::copysign(std::exp2(binade(random)), unit(random)));
    arguments.push_back(unit(random) * 20);  // the belt's range: twice Fisher's z
  }
  return arguments;
}

std::vector<long double> LnArguments() {
  std::vector<long double> arguments = {0x1.0000000000000002p-14999L,
                                        0x1.fffffffffffffffep14999L,
                                        0.5L,
                                        2,
                                        1 + 0x1p-63L,
                                        1 - 0x1p-64L,
                                        1.25L,
                                        2.718281828459045235L,
                                        38.0L,
                                        1e300L};
  std::mt19937_64 random(1216);
  std::uniform_real_distribution<long double> binade(-14999, 14999);
  std::uniform_real_distribution<long double> nearOne(-10, 10);
  for (int i = 0; i < 100000; ++i) {
    arguments.push_back(std::exp2(binade(random)));
    arguments.push_back(std::exp2(nearOne(random)));
  }
  return arguments;
}

// `rest` rounded to `bits`, and `rest` left with what that leaves of it.
long double TakeRounded(mpfr_t rest, mpfr_prec_t bits) {
  mpfr_t part;
  mpfr_init2(part, bits);
  mpfr_set(part, rest, MPFR_RNDN);
  const long double value = mpfr_get_ld(part, MPFR_RNDN);
  mpfr_sub(rest, rest, part, MPFR_RNDN);
  mpfr_clear(part);
  return value;
}

TEST(ExtendedX87ExpLn, ReductionConstantsAreTheirValuesRounded) {
  const x87_exp_ln::ReductionConstants& constants = x87_exp_ln::kReductionConstants;
  mpfr_t value;
  mpfr_init2(value, 256);
  mpfr_const_log2(value, MPFR_RNDN);
  mpfr_div_ui(value, value, 64, MPFR_RNDN);
  EXPECT_EQ(Hex(constants.ln2Part[0]), Hex(TakeRounded(value, 44)));
  EXPECT_EQ(Hex(constants.ln2Part[1]), Hex(TakeRounded(value, 44)));
  EXPECT_EQ(Hex(constants.ln2Part[2]), Hex(TakeRounded(value, 64)));
  mpfr_const_log2(value, MPFR_RNDN);
  mpfr_ui_div(value, 64, value, MPFR_RNDN);
  EXPECT_EQ(Hex(constants.sixtyFourOverLn2), Hex(mpfr_get_ld(value, MPFR_RNDN)));
  for (unsigned j = 0; j < 64; ++j) {
    mpfr_set_ui(value, j, MPFR_RNDN);
    mpfr_div_ui(value, value, 64, MPFR_RNDN);
    mpfr_exp2(value, value, MPFR_RNDN);
    EXPECT_EQ(Hex(constants.powerOfTwo[j][0]), Hex(TakeRounded(value, 64))) << "2^(" << j << "/64)";
    EXPECT_EQ(Hex(constants.powerOfTwo[j][1]), Hex(TakeRounded(value, 64))) << "2^(" << j << "/64)";
  }
  mpfr_clear(value);
}

// The rounding test relies on this bound; the random cases above rarely come near enough to a
// tie to notice an error a thousand times larger.
TEST(ExtendedX87ExpLn, UnroundedExpIsWithinItsBound) {
  mpfr_t exact;
  mpfr_t approximation;
  mpfr_t part;
  mpfr_inits2(256, exact, approximation, part, static_cast<mpfr_ptr>(nullptr));
  for (const long double x : ExpArguments()) {
    const x87_exp_ln::ScaledExp e = x87_exp_ln::ExpUnrounded(x);
    mpfr_set_ld(exact, x, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    mpfr_set_ld(approximation, e.hi, MPFR_RNDN);
    mpfr_set_ld(part, e.lo, MPFR_RNDN);
    mpfr_add(approximation, approximation, part, MPFR_RNDN);
    mpfr_mul_2si(approximation, approximation, e.scale, MPFR_RNDN);
    mpfr_sub(part, approximation, exact, MPFR_RNDN);
    mpfr_div(part, part, exact, MPFR_RNDN);
    ASSERT_LT(std::fabs(mpfr_get_d(part, MPFR_RNDN)), 0x1p-82) << "exp(" << Hex(x) << ")";
  }
  mpfr_clears(exact, approximation, part, static_cast<mpfr_ptr>(nullptr));
}

void ExpectCorrectlyRounded(const char* name, const std::vector<long double>& arguments,
                            std::optional<long double> (*fast)(long double),
                            Extended (*backend)(Extended), MpfrFunction reference) {
  size_t answered = 0;
  for (const long double x : arguments) {
    const long double expected = Reference(reference, x);
    const std::optional<long double> quick = fast(x);
    if (quick) {
      ++answered;
      ASSERT_EQ(Hex(*quick), Hex(expected)) << name << "(" << Hex(x) << ") fast";
    }
    ASSERT_EQ(Hex(backend(x)), Hex(expected)) << name << "(" << Hex(x) << ")";
  }
  EXPECT_GT(answered, arguments.size() * 99 / 100) << name;
}

TEST(ExtendedX87ExpLn, ExpAgreesWithMpfr) {
  ExpectCorrectlyRounded("exp", ExpArguments(), x87_exp_ln::Exp, Exp, mpfr_exp);
}

TEST(ExtendedX87ExpLn, LnAgreesWithMpfr) {
  ExpectCorrectlyRounded("ln", LnArguments(), x87_exp_ln::Ln, Ln, mpfr_log);
}

TEST(ExtendedX87ExpLn, LeavesTheRestToMpfr) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (const long double x : {11001.0L, -11001.0L, inf, -inf, nan}) {
    EXPECT_FALSE(x87_exp_ln::Exp(x)) << Hex(x);
  }
  for (const long double x : {0.0L, -1.0L, 0x1p-15000L, 0x1p15000L, inf, nan}) {
    EXPECT_FALSE(x87_exp_ln::Ln(x)) << Hex(x);
  }
  // exp(0) = 1 and ln(1) = 0 are exact, yet a power of two and zero are never decided fast.
  EXPECT_FALSE(x87_exp_ln::Exp(0));
  EXPECT_FALSE(x87_exp_ln::Ln(1));
  EXPECT_EQ(Exp(0), 1);
  EXPECT_EQ(Ln(1), 0);
}

}  // namespace
}  // namespace rsq
