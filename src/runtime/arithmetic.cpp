#include "runtime/arithmetic.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/errors.h"

namespace rsq {

namespace {

// Precision control 64-bit significand, round to nearest, all six exceptions masked.
constexpr uint16_t kDefaultControlWord = 0x037F;
constexpr uint16_t kControlWordMask = 0x0F3F;

uint16_t ControlWord() {
  uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

}  // namespace

void SetDefaultFloatingPointMode() {
  uint16_t word = kDefaultControlWord;
  __asm__ volatile("fldcw %0" : : "m"(word));
  std::fesetround(FE_TONEAREST);
}

bool IsDefaultFloatingPointMode() {
  return (ControlWord() & kControlWordMask) == (kDefaultControlWord & kControlWordMask) &&
         std::fegetround() == FE_TONEAREST;
}

Extended CheckedDivide(Extended dividend, Extended divisor) {
  if (std::isnan(dividend) || std::isnan(divisor)) throw EInvalidOp();
  if (divisor == 0) {
    if (dividend == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  if (std::isinf(dividend) && std::isinf(divisor)) throw EInvalidOp();
  Extended quotient = dividend / divisor;
  if (std::isinf(quotient) && !std::isinf(dividend)) throw EOverflow();
  return quotient;
}

Extended CheckedSqrt(Extended x) {
  if (std::isnan(x) || x < 0) throw EInvalidOp();
  return std::sqrt(x);
}

Extended CheckedLn(Extended x) {
  if (std::isnan(x) || x < 0) throw EInvalidOp();
  if (x == 0) throw EZeroDivide();
  return std::log(x);
}

Extended CheckedExp(Extended x) {
  if (std::isnan(x)) throw EInvalidOp();
  Extended result = std::exp(x);
  if (std::isinf(result) && !std::isinf(x)) throw EOverflow();
  return result;
}

double ToDouble(Extended x) {
  double result = static_cast<double>(x);
  if (std::isinf(result) && !std::isinf(x)) throw EOverflow();
  return result;
}

int64_t Round(Extended x) {
  // nearbyint rounds in the current mode, which is round to nearest, ties to even.
  Extended whole = std::nearbyint(x);
  constexpr Extended kTwoTo63 = 9223372036854775808.0L;
  if (std::isnan(whole) || whole >= kTwoTo63 || whole < -kTwoTo63) throw EInvalidOp();
  return static_cast<int64_t>(whole);
}

int32_t CheckedAdd32(int32_t a, int32_t b) {
  int32_t result = 0;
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
  if (index < low || index > high) throw ERangeError();
}

}  // namespace rsq
