#pragma once

// exp and ln correctly rounded to the x87 format without MPFR in nearly every case: both are
// evaluated in double-extended arithmetic (a value as the unevaluated sum hi + lo of two long
// doubles, about 128 bits) with a known error bound. When the rounding of hi + lo cannot be
// changed by that error, hi is the correctly rounded result; otherwise, about once in ten
// thousand calls, the caller asks MPFR (Ziv's strategy).

#include <array>
#include <optional>

namespace rsq::x87_exp_ln {

// exp(x) correctly rounded, for |x| <= 11000 (normal results only); empty elsewhere, for NaN and
// where the evaluation cannot decide the rounding.
std::optional<long double> Exp(long double x);

// ln(x) correctly rounded, for 2^-15000 < x < 2^15000; empty elsewhere and where the evaluation
// cannot decide the rounding.
std::optional<long double> Ln(long double x);

// exp(x) = 2^scale * (hi + lo), hi + lo within [0.99, 2.02], to a relative error below 2^-82,
// for |x| <= 11000: the evaluation before rounding, which Exp and Ln build on.
struct ScaledExp {
  int scale = 0;
  long double hi = 0;
  long double lo = 0;
};
ScaledExp ExpUnrounded(long double x);

// hi when every value within `bound` of hi + lo rounds to hi, given that hi is hi + lo rounded
// to nearest; empty when a tie may lie within reach. For example, with ulp(1.5) = 2^-63:
//   RoundedIfClear(1.5, 2^-65, 2^-80)          -> 1.5
//   RoundedIfClear(1.5, 2^-64, 2^-80)          -> empty (1.5 + 2^-64 is the tie itself)
//   RoundedIfClear(1.5, 2^-64 - 2^-79, 2^-80)  -> 1.5
//   RoundedIfClear(1.5, 2^-64 - 2^-81, 2^-80)  -> empty
//   RoundedIfClear(1.0, 2^-70, 2^-80)          -> empty (below a power of two the ties lie
//                                                  closer: always left to MPFR)
std::optional<long double> RoundedIfClear(long double hi, long double lo, long double bound);

// The constants of exp's reduction x = n ln2/64 + r, compiled in so that nothing has to be
// computed, or loaded, before the first exp. Each is the value above rounded to nearest, the
// parts each taken from what the parts before leave of it.
struct ReductionConstants {
  long double sixtyFourOverLn2;
  // ln2/64 = [0] + [1] + [2] + (below 2^-190); the first two have 44 significant bits, so their
  // products with any |n| < 2^20 are exact.
  std::array<long double, 3> ln2Part;
  // 2^(j/64) = [j][0] + [j][1] + (below 2^-128).
  std::array<std::array<long double, 2>, 64> powerOfTwo;
};
extern const ReductionConstants kReductionConstants;

}  // namespace rsq::x87_exp_ln
