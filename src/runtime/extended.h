#pragma once

// Extended precision with the semantics of the x87 80-bit format: a 64-bit significand, a 15-bit
// exponent with subnormals below it, every operation rounded to nearest, ties to even. Two
// backends give the same bits:
// - x87 (x86 only): the processor's own `long double`;
// - mpfr (RSQ_EXTENDED_MPFR): GNU MPFR at 64-bit precision in the same exponent range, for
//   processors whose `long double` is another format (IEEE quad, plain double).
// Code outside the runtime uses only the operators and the functions below, so it reads and
// rounds the same on both.

#include <cstdint>
#include <string>

#ifdef RSQ_EXTENDED_MPFR
#include <compare>
#include <concepts>
#else
#include <cfloat>
#include <cmath>
#include <cstring>
#endif

namespace rsq {

#ifdef RSQ_EXTENDED_MPFR

class Extended {
 public:
  Extended() = default;  // zero
  // Integers and doubles widen exactly, as they do to long double.
  template <std::signed_integral Integer>
  Extended(Integer value) : Extended(FromInt64(static_cast<int64_t>(value))) {}  // NOLINT
  Extended(double value);                                                        // NOLINT
  // A long double would pass through double unnoticed; its format differs by processor.
  Extended(long double) = delete;

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a) {
    Extended negated = a;
    negated.negative_ = !a.negative_;
    return negated;
  }
  Extended& operator+=(const Extended& b) { return *this = *this + b; }
  Extended& operator-=(const Extended& b) { return *this = *this - b; }
  Extended& operator*=(const Extended& b) { return *this = *this * b; }
  Extended& operator/=(const Extended& b) { return *this = *this / b; }

  friend bool operator==(const Extended& a, const Extended& b);
  friend std::partial_ordering operator<=>(const Extended& a, const Extended& b);

 private:
  friend struct ExtendedAccess;
  enum Kind : uint8_t { kZero, kRegular, kInfinity, kNaN };
  static Extended FromInt64(int64_t value);

  // A regular value is 0.significand_ * 2^exponent_ with the top bit of significand_ set (MPFR's
  // convention); zeros, infinities and NaN carry only their sign.
  uint64_t significand_ = 0;
  int32_t exponent_ = 0;
  Kind kind_ = kZero;
  bool negative_ = false;
};

#else

static_assert(LDBL_MANT_DIG == 64, "the x87 backend needs the x87 80-bit long double");
using Extended = long double;

#endif

// The 80 bits of a value as the x87 stores them: sign and biased exponent, and the significand
// with its explicit integer bit. The same on both backends.
struct X87Bits {
  uint64_t significand = 0;
  uint16_t signExponent = 0;
  friend bool operator==(const X87Bits&, const X87Bits&) = default;
};
Extended FromX87Bits(X87Bits bits);
X87Bits ToX87Bits(Extended x);

bool IsNaN(Extended x);
bool IsInf(Extended x);
bool IsFinite(Extended x);
bool SignBit(Extended x);
Extended Abs(Extended x);
Extended Floor(Extended x);
// The nearest integer, ties to even.
Extended NearestEven(Extended x);
// x * 2^exponent, rounded (subnormal or infinite where it leaves the range).
Extended Ldexp(Extended x, int exponent);
// The neighbour of x in the direction of toward.
Extended NextAfter(Extended x, Extended toward);

// Without checks, NaN or an infinity where sqrtl, logl and expl give one; all three correctly
// rounded on both backends (the C library's logl and expl may be one unit in the last place off).
Extended Sqrt(Extended x);
Extended Ln(Extended x);
Extended Exp(Extended x);

// Rounded to double as a store into a double does: ties to even, subnormal below the normal
// range, an infinity beyond it.
double StoreAsDouble(Extended x);
// An integral value with |x| < 2^63 as an integer.
int64_t IntegralToInt64(Extended x);

// A decimal text of the C locale's form (sign, digits with '.', exponent), correctly rounded;
// an infinity when it is beyond the range.
Extended ParseExtended(const std::string& text);

// The positive finite x rounded to `count` significant decimal digits, ties to even:
// x ~ 0.d1d2...dcount * 10^exponent.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};
DecimalDigits RoundToDecimalDigits(Extended x, int count);

#ifndef RSQ_EXTENDED_MPFR

inline Extended FromX87Bits(X87Bits bits) {
  long double x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.significand, &bits.signExponent,
              sizeof bits.signExponent);
  return x;
}
inline X87Bits ToX87Bits(Extended x) {
  X87Bits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + sizeof bits.significand,
              sizeof bits.signExponent);
  return bits;
}
inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Floor(Extended x) { return std::floor(x); }
// Below 2^62, x + 1.5 * 2^63 lands where the unit in the last place is 1, so the sum is rounded
// to nearest, ties to even (the mode the program keeps); nearbyintl would save and restore the
// whole floating-point environment on every call.
inline Extended NearestEven(Extended x) {
  constexpr long double kShift = 0x1.8p63L;
  if (!(std::fabs(x) < 0x1p62L)) return std::nearbyint(x);
  return std::copysign((x + kShift) - kShift, x);
}
inline Extended Ldexp(Extended x, int exponent) { return std::ldexp(x, exponent); }
inline Extended NextAfter(Extended x, Extended toward) { return std::nextafter(x, toward); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
// Ln and Exp are correctly rounded on this backend too (extended_x87.cpp): with glibc's, a limit
// lying right at a shown digit's tie could show another digit than on the MPFR backend.
inline double StoreAsDouble(Extended x) { return static_cast<double>(x); }
inline int64_t IntegralToInt64(Extended x) { return static_cast<int64_t>(x); }

#endif

}  // namespace rsq
