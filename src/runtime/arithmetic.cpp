/*
 * Wraps the Extended operations and integer arithmetic so that a fault surfaces as an exception
 * instead of a NaN, an unexpected infinity or a wrapped integer. The floating-point functions
 * reject bad operands first, then test the result for overflow; an infinity that was already in
 * the operand is passed on. The functions share no state.
 */
#include "runtime/arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/errors.h"

namespace rsq {

Extended CheckedDivide(Extended dividend, Extended divisor) {
  if (IsNaN(dividend) || IsNaN(divisor)) throw EInvalidOp();
  if (divisor == 0) {
    if (dividend == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  // Infinity over infinity has no value; infinity over a finite nonzero divisor stays infinite and
  // passes the test below.
  if (IsInf(dividend) && IsInf(divisor)) throw EInvalidOp();
  Extended quotient = dividend / divisor;
  if (IsInf(quotient) && !IsInf(dividend)) throw EOverflow();
  return quotient;
}

Extended CheckedSqrt(Extended x) {
  // -0.0 is not less than 0, so it reaches Sqrt.
  if (IsNaN(x) || x < 0) throw EInvalidOp();
  return Sqrt(x);
}

Extended CheckedLn(Extended x) {
  if (IsNaN(x) || x < 0) throw EInvalidOp();
  if (x == 0) throw EZeroDivide();
  return Ln(x);
}

Extended CheckedExp(Extended x) {
  if (IsNaN(x)) throw EInvalidOp();
  Extended result = Exp(x);
  if (IsInf(result) && !IsInf(x)) throw EOverflow();
  return result;
}

double ToDouble(Extended x) {
  double result = StoreAsDouble(x);
  if (std::isinf(result) && !IsInf(x)) throw EOverflow();
  return result;
}

int64_t Round(Extended x) {
  const Extended whole = NearestEven(x);
  const Extended twoTo63 = 9223372036854775808.0;
  // The upper bound is excluded because 2^63 is one past the largest int64_t, while -2^63 fits.
  // Infinities fail here too, which keeps the shift in IntegralToInt64 within range.
  if (IsNaN(whole) || whole >= twoTo63 || whole < -twoTo63) throw EInvalidOp();
  return IntegralToInt64(whole);
}

int32_t CheckedAdd32(int32_t a, int32_t b) {
  int32_t result = 0;
  // The builtin reports the overflow without the undefined behaviour of a signed a + b.
  if (__builtin_add_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

int32_t CheckedSub32(int32_t a, int32_t b) {
  int32_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

int32_t CheckedMul32(int32_t a, int32_t b) {
  int32_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

int64_t CheckedAdd64(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

int64_t CheckedSub64(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

int32_t RangeChecked32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw ERangeError();
  }
  return static_cast<int32_t>(value);
}

void CheckIndex(int64_t index, int64_t low, int64_t high) {
  // Both bounds are included, so an empty range such as 0..-1 rejects every index.
  if (index < low || index > high) throw ERangeError();
}

}  // namespace rsq
