// GNU MPFR at 64-bit precision in the exponent range of the x87 extended format, every result
// subnormalized as the x87 unit would store it. A value lives in Extended as plain data; each
// operation lends MPFR views of its operands and of its result.

#include "runtime/extended.h"

#include <mpfr.h>

#include <array>
#include <bit>
#include <cstring>

namespace rsq {

// The 64-bit significand in GMP's limbs, least significant first: one limb on 64-bit
// processors, two where GMP counts in 32 bits (WebAssembly).
static_assert(GMP_NAIL_BITS == 0 && (GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32),
              "the MPFR backend keeps the significand in whole 64- or 32-bit limbs");
namespace {

constexpr size_t kLimbCount = 64 / GMP_NUMB_BITS;
using Limbs = std::array<mp_limb_t, kLimbCount>;

Limbs ToLimbs(uint64_t significand) {
  Limbs limbs{};
  for (size_t i = 0; i < kLimbCount; ++i) {
    limbs[i] = static_cast<mp_limb_t>(significand >> (i * GMP_NUMB_BITS));
  }
  return limbs;
}

uint64_t FromLimbs(const Limbs& limbs) {
  uint64_t significand = 0;
  for (size_t i = 0; i < kLimbCount; ++i) {
    significand |= static_cast<uint64_t>(limbs[i]) << (i * GMP_NUMB_BITS);
  }
  return significand;
}

}  // namespace

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR's exponents are those of 0.1b * 2^e: the largest finite value is just below 2^16384, the
// smallest normal one 2^-16382 = 0.1b * 2^-16381, and the subnormals reach 63 bits below that.
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEminNormal = -16381;
constexpr mpfr_exp_t kEmin = kEminNormal - (kPrecision - 1);

// x87: value = significand / 2^63 * 2^(biased - 16383); MPFR: 0.significand * 2^e.
constexpr int kBiasToMpfr = 16382;
constexpr uint16_t kSignBit = X87Bits::kSignBit;
constexpr uint16_t kMaxBiased = X87Bits::kMaxBiased;
constexpr uint64_t kIntegerBit = X87Bits::kIntegerBit;

// The x87 exponent range for the duration of one operation; MPFR keeps it per thread. A result
// rounded to nearest within it, then passed through mpfr_subnormalize with its ternary value,
// is the value the x87 unit stores.
class X87Range {
 public:
  X87Range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
  }
  ~X87Range() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  X87Range(const X87Range&) = delete;
  X87Range& operator=(const X87Range&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

}  // namespace

// Between Extended's fields and MPFR numbers.
struct ExtendedAccess {
  // An MPFR number reading an operand.
  class View {
   public:
    explicit View(const Extended& value) : limbs_(ToLimbs(value.significand_)) {
      int kind = MPFR_ZERO_KIND;
      if (value.kind_ == Extended::kRegular) kind = MPFR_REGULAR_KIND;
      if (value.kind_ == Extended::kInfinity) kind = MPFR_INF_KIND;
      if (value.kind_ == Extended::kNaN) kind = MPFR_NAN_KIND;
      mpfr_custom_init_set(number_, value.negative_ ? -kind : kind,
                           value.kind_ == Extended::kRegular ? value.exponent_ : 0, kPrecision,
                           limbs_.data());
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    mpfr_srcptr Get() const { return number_; }

   private:
    Limbs limbs_;
    mpfr_t number_;
  };

  // An MPFR number receiving a result.
  class Result {
   public:
    Result() {
      mpfr_custom_init(limbs_.data(), kPrecision);
      mpfr_custom_init_set(number_, MPFR_ZERO_KIND, 0, kPrecision, limbs_.data());
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    mpfr_ptr Get() { return number_; }

    // The value after an operation rounded to nearest with the given ternary value, within the
    // x87 range that must still be in force.
    Extended Rounded(int ternary) {
      mpfr_subnormalize(number_, ternary, MPFR_RNDN);
      return Value();
    }

    Extended Value() const {
      Extended value;
      value.negative_ = mpfr_signbit(number_) != 0;
      if (mpfr_nan_p(number_)) {
        value.kind_ = Extended::kNaN;
      } else if (mpfr_inf_p(number_)) {
        value.kind_ = Extended::kInfinity;
      } else if (mpfr_zero_p(number_)) {
        value.kind_ = Extended::kZero;
      } else {
        value.kind_ = Extended::kRegular;
        value.exponent_ = static_cast<int32_t>(mpfr_get_exp(number_));
        value.significand_ = FromLimbs(limbs_);
      }
      return value;
    }

   private:
    Limbs limbs_{};
    mpfr_t number_;
  };

  static Extended Regular(bool negative, uint64_t significand, int32_t exponent) {
    Extended value;
    value.kind_ = Extended::kRegular;
    value.negative_ = negative;
    value.significand_ = significand;
    value.exponent_ = exponent;
    return value;
  }
  static Extended Zero(bool negative) { return Special(negative, Extended::kZero); }
  static Extended Infinity(bool negative) { return Special(negative, Extended::kInfinity); }
  static Extended NaN(bool negative) { return Special(negative, Extended::kNaN); }
  static Extended Special(bool negative, Extended::Kind kind) {
    Extended value;
    value.kind_ = kind;
    value.negative_ = negative;
    return value;
  }

  static bool IsZero(const Extended& x) { return x.kind_ == Extended::kZero; }
  static bool IsNaN(const Extended& x) { return x.kind_ == Extended::kNaN; }
  static bool IsInf(const Extended& x) { return x.kind_ == Extended::kInfinity; }
  static bool Negative(const Extended& x) { return x.negative_; }
  static bool IsRegular(const Extended& x) { return x.kind_ == Extended::kRegular; }
  static uint64_t Significand(const Extended& x) { return x.significand_; }
  static int32_t Exponent(const Extended& x) { return x.exponent_; }

  // -1, 0 or 1 as |a| is less than, equal to or greater than |b|; both regular or zero.
  static int CompareMagnitudes(const Extended& a, const Extended& b) {
    if (IsZero(a) || IsZero(b)) return IsZero(a) ? (IsZero(b) ? 0 : -1) : 1;
    if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
    if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
    return 0;
  }
};

namespace {

using View = ExtendedAccess::View;
using Result = ExtendedAccess::Result;

template <typename Operation>
Extended Binary(const Extended& a, const Extended& b, Operation operation) {
  X87Range range;
  View x(a);
  View y(b);
  Result result;
  return result.Rounded(operation(result.Get(), x.Get(), y.Get(), MPFR_RNDN));
}

template <typename Operation>
Extended Unary(const Extended& a, Operation operation) {
  X87Range range;
  View x(a);
  Result result;
  return result.Rounded(operation(result.Get(), x.Get(), MPFR_RNDN));
}

}  // namespace

Extended::Extended(double value) {
  // memcpy rather than std::bit_cast, which WebAssembly's standard library lacks.
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  negative_ = (bits >> 63) != 0;
  const auto biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    kind_ = fraction == 0 ? kInfinity : kNaN;
  } else if (biased == 0) {
    if (fraction != 0) {
      // Subnormal: fraction * 2^-1074.
      const int shift = std::countl_zero(fraction);
      kind_ = kRegular;
      significand_ = fraction << shift;
      exponent_ = 64 - shift - 1074;
    }
  } else {
    kind_ = kRegular;
    significand_ = kIntegerBit | (fraction << 11);
    exponent_ = biased - 1022;
  }
}

Extended Extended::FromInt64(int64_t value) {
  Extended result;
  if (value == 0) return result;
  result.negative_ = value < 0;
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  result.kind_ = kRegular;
  result.significand_ = magnitude << shift;
  result.exponent_ = 64 - shift;
  return result;
}

Extended operator+(const Extended& a, const Extended& b) { return Binary(a, b, mpfr_add); }
Extended operator-(const Extended& a, const Extended& b) { return Binary(a, b, mpfr_sub); }
Extended operator*(const Extended& a, const Extended& b) { return Binary(a, b, mpfr_mul); }
Extended operator/(const Extended& a, const Extended& b) { return Binary(a, b, mpfr_div); }

bool operator==(const Extended& a, const Extended& b) {
  return (a <=> b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
  using A = ExtendedAccess;
  if (A::IsNaN(a) || A::IsNaN(b)) return std::partial_ordering::unordered;
  if (A::IsZero(a) && A::IsZero(b)) return std::partial_ordering::equivalent;
  // The sign of a nonzero value, or of the other operand's opposite when this one is zero.
  const bool aNegative = A::IsZero(a) ? !A::Negative(b) : A::Negative(a);
  const bool bNegative = A::IsZero(b) ? !A::Negative(a) : A::Negative(b);
  if (aNegative != bNegative) {
    return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  int magnitude = 0;
  if (A::IsInf(a) || A::IsInf(b)) {
    magnitude = A::IsInf(a) == A::IsInf(b) ? 0 : (A::IsInf(a) ? 1 : -1);
  } else {
    magnitude = A::CompareMagnitudes(a, b);
  }
  if (aNegative) magnitude = -magnitude;
  if (magnitude < 0) return std::partial_ordering::less;
  if (magnitude > 0) return std::partial_ordering::greater;
  return std::partial_ordering::equivalent;
}

Extended FromX87Bits(X87Bits bits) {
  const bool negative = (bits.signExponent & kSignBit) != 0;
  const int biased = bits.signExponent & kMaxBiased;
  if (biased == kMaxBiased) {
    // Only the integer bit set is an infinity; every other pattern is a NaN to the x87 unit.
    return bits.significand == kIntegerBit ? ExtendedAccess::Infinity(negative)
                                           : ExtendedAccess::NaN(negative);
  }
  if (bits.significand == 0) return ExtendedAccess::Zero(negative);
  // A subnormal has the exponent of the smallest normal value.
  const int unbiased = (biased == 0 ? 1 : biased) - kBiasToMpfr;
  const int shift = std::countl_zero(bits.significand);
  return ExtendedAccess::Regular(negative, bits.significand << shift, unbiased - shift);
}

X87Bits ToX87Bits(Extended x) {
  using A = ExtendedAccess;
  X87Bits bits;
  if (A::IsNaN(x)) {
    bits.significand = kIntegerBit | (kIntegerBit >> 1);
    bits.signExponent = kMaxBiased;
  } else if (A::IsInf(x)) {
    bits.significand = kIntegerBit;
    bits.signExponent = kMaxBiased;
  } else if (A::IsRegular(x)) {
    const int biased = A::Exponent(x) + kBiasToMpfr;
    if (biased >= 1) {
      bits.significand = A::Significand(x);
      bits.signExponent = static_cast<uint16_t>(biased);
    } else {
      bits.significand = A::Significand(x) >> (1 - biased);
    }
  }
  if (A::Negative(x)) bits.signExponent = static_cast<uint16_t>(bits.signExponent | kSignBit);
  return bits;
}

bool IsNaN(Extended x) { return ExtendedAccess::IsNaN(x); }
bool IsInf(Extended x) { return ExtendedAccess::IsInf(x); }
bool IsFinite(Extended x) { return !IsNaN(x) && !IsInf(x); }
bool SignBit(Extended x) { return ExtendedAccess::Negative(x); }
Extended Abs(Extended x) { return SignBit(x) ? -x : x; }
Extended NearestEven(Extended x) {
  return Unary(x, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t) { return mpfr_roundeven(r, a); });
}
Extended Ldexp(Extended x, int exponent) {
  return Unary(x, [exponent](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t rounding) {
    return mpfr_mul_2si(r, a, exponent, rounding);
  });
}

Extended Sqrt(Extended x) { return Unary(x, mpfr_sqrt); }
Extended Ln(Extended x) { return Unary(x, mpfr_log); }
Extended Exp(Extended x) { return Unary(x, mpfr_exp); }

double StoreAsDouble(Extended x) {
  // mpfr_get_d rounds once, to the precision the double has at that magnitude.
  View view(x);
  return mpfr_get_d(view.Get(), MPFR_RNDN);
}

int64_t IntegralToInt64(Extended x) {
  using A = ExtendedAccess;
  const int exponent = A::Exponent(x);
  if (!A::IsRegular(x) || exponent <= 0) return 0;
  const uint64_t magnitude = A::Significand(x) >> (64 - exponent);
  return A::Negative(x) ? static_cast<int64_t>(uint64_t{0} - magnitude)
                        : static_cast<int64_t>(magnitude);
}

Extended ParseExtended(const std::string& text) {
  X87Range range;
  Result result;
  const int ternary = mpfr_strtofr(result.Get(), text.c_str(), nullptr, 10, MPFR_RNDN);
  return result.Rounded(ternary);
}

DecimalDigits RoundToDecimalDigits(Extended x, int count) {
  View view(x);
  mpfr_exp_t exponent = 0;
  std::string buffer(static_cast<size_t>(count) + 2, '\0');
  mpfr_get_str(buffer.data(), &exponent, 10, static_cast<size_t>(count), view.Get(), MPFR_RNDN);
  buffer.resize(static_cast<size_t>(count));
  return {buffer, static_cast<int>(exponent)};
}

}  // namespace rsq
