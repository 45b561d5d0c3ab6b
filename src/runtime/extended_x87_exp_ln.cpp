#include "runtime/extended_x87_exp_ln.h"

#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "runtime/extended.h"

namespace rsq::x87_exp_ln {

namespace {

constexpr long double kExpLimit = 11000;
// The errors the rounding test allows for: 64 times the bound derived for ExpUnrounded, whose
// relative error is also the absolute error of ln (ln(x e^-y) with x e^-y near 1).
constexpr long double kExpRelativeError = 0x1p-76L;
constexpr long double kLnAbsoluteError = 0x1p-76L;

// hi + lo, |lo| <= ulp(hi) / 2. The x87 unit rounds every long double operation to 64 bits, so
// the error-free transformations below are exact (no FMA, no reassociation in this build).
struct Pair {
  long double hi = 0;
  long double lo = 0;
};

Pair TwoSum(long double a, long double b) {
  const long double sum = a + b;
  const long double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// Needs |a| >= |b| (or a == 0).
Pair FastTwoSum(long double a, long double b) {
  const long double sum = a + b;
  return {sum, b - (sum - a)};
}

// Veltkamp's split into two halves of 32 bits each.
Pair Split(long double a) {
  constexpr long double kSplitter = 4294967297.0L;  // 2^32 + 1
  const long double scaled = kSplitter * a;
  const long double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// Dekker's exact product.
Pair TwoProduct(long double a, long double b) {
  const long double product = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kExponentBias = 16383;

// 2^exponent for a normal result; the C library's ldexpl and frexpl cost more than the
// whole evaluation around them.
long double PowerOfTwo(int exponent) {
  return FromX87Bits({kIntegerBit, static_cast<uint16_t>(exponent + kExponentBias)});
}

// The constants of the reduction, computed once from MPFR at 256 bits.
struct Constants {
  long double sixtyFourOverLn2 = 0;
  // ln2 / 64 = ln2Part[0] + ln2Part[1] + ln2Part[2] + (below 2^-190); the first two have 44
  // significant bits, so their products with any |n| < 2^20 are exact.
  std::array<long double, 3> ln2Part{};
  // 2^(j/64) to about 128 bits.
  std::array<Pair, 64> powerOfTwo{};
};

long double TakeRounded(mpfr_t rest, mpfr_prec_t bits) {
  mpfr_t part;
  mpfr_init2(part, bits);
  mpfr_set(part, rest, MPFR_RNDN);
  const long double value = mpfr_get_ld(part, MPFR_RNDN);
  mpfr_sub(rest, rest, part, MPFR_RNDN);
  mpfr_clear(part);
  return value;
}

Constants ComputeConstants() {
  Constants constants;
  mpfr_t value;
  mpfr_init2(value, 256);
  mpfr_const_log2(value, MPFR_RNDN);
  mpfr_div_ui(value, value, 64, MPFR_RNDN);
  constants.ln2Part[0] = TakeRounded(value, 44);
  constants.ln2Part[1] = TakeRounded(value, 44);
  constants.ln2Part[2] = TakeRounded(value, 64);
  mpfr_const_log2(value, MPFR_RNDN);
  mpfr_ui_div(value, 64, value, MPFR_RNDN);
  constants.sixtyFourOverLn2 = mpfr_get_ld(value, MPFR_RNDN);
  for (unsigned j = 0; j < 64; ++j) {
    mpfr_set_ui(value, j, MPFR_RNDN);
    mpfr_div_ui(value, value, 64, MPFR_RNDN);
    mpfr_exp2(value, value, MPFR_RNDN);
    constants.powerOfTwo[j].hi = TakeRounded(value, 64);
    constants.powerOfTwo[j].lo = TakeRounded(value, 64);
  }
  mpfr_clear(value);
  return constants;
}

const Constants& TheConstants() {
  static const Constants constants = ComputeConstants();
  return constants;
}

// exp(r) - 1 for |r| <= ln2 / 128 (plus a rounding), to an absolute error below 2^-84.
Pair ExpMinusOneNearZero(Pair r) {
  const long double h = r.hi;
  // r^3/3! + ... + r^10/10! is below 2^-24: plain extended arithmetic keeps it within 2^-86.
  // Leaving out r.lo there costs below 2^-87, r^11/11! below 2^-103.
  const long double tail =
      h * h * h *
      (1.0L / 6 +
       h * (1.0L / 24 +
            h * (1.0L / 120 +
                 h * (1.0L / 720 +
                      h * (1.0L / 5040 +
                           h * (1.0L / 40320 + h * (1.0L / 362880 + h * (1.0L / 3628800))))))));
  const Pair square = TwoProduct(h, h);
  const Pair sum = TwoSum(h, square.hi / 2);
  return FastTwoSum(sum.hi, sum.lo + (r.lo + (square.lo / 2 + (h * r.lo + tail))));
}

}  // namespace

ScaledExp ExpUnrounded(long double x) {
  const Constants& constants = TheConstants();
  // x = n ln2/64 + r: x - n ln2Part[0] is exact (Sterbenz), so is n ln2Part[1].
  const long double n = NearestEven(x * constants.sixtyFourOverLn2);
  const Pair reduced = TwoSum(x - n * constants.ln2Part[0], -(n * constants.ln2Part[1]));
  const Pair r = FastTwoSum(reduced.hi, reduced.lo - n * constants.ln2Part[2]);
  const Pair e = ExpMinusOneNearZero(r);

  const auto whole = static_cast<int>(n);
  const int j = whole & 63;
  const Pair& power = constants.powerOfTwo[static_cast<size_t>(j)];
  // power * (1 + e)
  const Pair product = TwoProduct(power.hi, e.hi);
  const Pair sum = TwoSum(power.hi, product.hi);
  const long double lo = sum.lo + (product.lo + (power.hi * e.lo + (power.lo * e.hi + power.lo)));
  const Pair value = FastTwoSum(sum.hi, lo);
  return {(whole - j) / 64, value.hi, value.lo};
}

std::optional<long double> RoundedIfClear(long double hi, long double lo, long double bound) {
  const X87Bits bits = ToX87Bits(hi);
  const int biased = bits.signExponent & 0x7FFF;
  // Powers of two, and values too near the ends of the range for the sums above, go to MPFR.
  if (bits.significand == kIntegerBit || biased < 64 + 1 || biased == 0x7FFF) return std::nullopt;
  const long double halfUnit = PowerOfTwo(biased - kExponentBias - 64);
  if (std::fabs(lo) + bound < halfUnit) return hi;
  return std::nullopt;
}

std::optional<long double> Exp(long double x) {
  if (!(std::fabs(x) <= kExpLimit)) return std::nullopt;
  const ScaledExp e = ExpUnrounded(x);
  const std::optional<long double> rounded = RoundedIfClear(e.hi, e.lo, kExpRelativeError * e.hi);
  if (!rounded) return std::nullopt;
  return *rounded * PowerOfTwo(e.scale);
}

std::optional<long double> Ln(long double x) {
  if (!(x > 0x1p-15000L && x < 0x1p15000L)) return std::nullopt;
  // ln x = y + ln(x e^-y) = y + ln(1 + w) from the C library's y, a few units in the last place
  // off at most, so that w is tiny.
  const long double y = std::log(x);
  const ScaledExp e = ExpUnrounded(-y);
  const Pair product = TwoProduct(x, e.hi);
  // x e^-y is near 1, so subtracting 1 from its high part is exact.
  const long double scale = PowerOfTwo(e.scale);
  const long double w = (product.hi * scale - 1) + (product.lo + x * e.lo) * scale;
  if (!(std::fabs(w) < 0x1p-40L)) return std::nullopt;
  const Pair sum = FastTwoSum(y, w - w * w / 2);
  return RoundedIfClear(sum.hi, sum.lo, kLnAbsoluteError);
}

}  // namespace rsq::x87_exp_ln
