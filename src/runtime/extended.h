#pragma once

// Extended precision with the semantics of the x87 80-bit format (x87_bits.h): a 64-bit
// significand, a 15-bit exponent with subnormals below it, every operation rounded to nearest,
// ties to even. GNU MPFR computes it the same way on every processor (extended.cpp): a value is
// plain data, and each operation rounds MPFR's 64-bit result into the x87 exponent range as the
// unit would store it.
//
//   Extended{1.0} + Extended{0x1p-63}  -> 1 + 2^-63 (a double would lose it)
//   Extended{1.0} / Extended{0.0}      -> +inf (the checked operations of arithmetic.h raise)
//   Ln(Extended{2.0})                  -> 0.693147180559945309429 (correctly rounded)
//   StoreAsDouble(1e-400 as extended)  -> 0 (below the double range, no error)

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>

#include "runtime/x87_bits.h"

namespace rsq {

class Extended {
 public:
  Extended() = default;  // zero
  // Integers and doubles widen exactly.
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

Extended FromX87Bits(X87Bits bits);
X87Bits ToX87Bits(Extended x);

bool IsNaN(Extended x);
bool IsInf(Extended x);
bool IsFinite(Extended x);
bool SignBit(Extended x);
Extended Abs(Extended x);
// The nearest integer, ties to even.
Extended NearestEven(Extended x);
// x * 2^exponent, rounded (subnormal or infinite where it leaves the range).
Extended Ldexp(Extended x, int exponent);

// Without checks (arithmetic.h has the checked ones): NaN or an infinity where the operation
// has no finite result. Each is correctly rounded.
Extended Sqrt(Extended x);
Extended Ln(Extended x);
Extended Exp(Extended x);

// Rounded to double as a store into a double does: ties to even, subnormal below the normal
// range, an infinity beyond it.
double StoreAsDouble(Extended x);
// An integral value with |x| < 2^63 as an integer.
int64_t IntegralToInt64(Extended x);

// A decimal text of the form sign, digits with '.', exponent (whatever the C library's locale
// says), correctly rounded; an infinity when it is beyond the range.
Extended ParseExtended(const std::string& text);

// The positive finite x rounded to `count` significant decimal digits, ties to even:
// x ~ 0.d1d2...dcount * 10^exponent. Digits only, so no locale has a say.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};
DecimalDigits RoundToDecimalDigits(Extended x, int count);

}  // namespace rsq
