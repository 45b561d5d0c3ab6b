// The x87 backend: the processor's own long double, glibc's conversions and the unit's control
// word.

#include <locale.h>

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstdlib>

#include "runtime/arithmetic.h"
#include "runtime/extended.h"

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

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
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

Extended ParseExtended(const std::string& text) {
  // glibc rounds correctly to extended in the C locale.
  errno = 0;
  return strtold_l(text.c_str(), nullptr, CLocale());
}

DecimalDigits RoundToDecimalDigits(Extended x, int count) {
  // glibc rounds the exact binary value to the requested digits, ties to even.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, x);
  // buffer: "d.ddd...de[+-]xx"
  DecimalDigits result;
  result.digits += buffer[0];
  const char* cursor = buffer + 1;
  if (*cursor == '.') ++cursor;
  while (*cursor != 'e') result.digits += *cursor++;
  result.exponent = std::atoi(cursor + 1) + 1;
  return result;
}

}  // namespace rsq
