// The x87 backend: the processor's own long double, glibc's conversions and the unit's control
// word; exp and ln correctly rounded, as on the portable backend: by a fast evaluation where it
// can decide the rounding, by MPFR where it cannot, loaded then (mpfr_on_demand.h).

#include <locale.h>
#include <mpfr.h>

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/arithmetic.h"
#include "runtime/extended.h"
#include "runtime/extended_x87_exp_ln.h"
#include "runtime/mpfr_on_demand.h"
#include "runtime/x87_format_mpfr.h"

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

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) correctly rounded to the x87 format; long double and MPFR convert exactly both ways.
long double CorrectlyRounded(MpfrFunction mpfr_on_demand::Functions::*f, long double x) {
  const mpfr_on_demand::Functions& mpfr = mpfr_on_demand::Mpfr();
  x87_format::Range range(mpfr.get_emin, mpfr.get_emax, mpfr.set_emin, mpfr.set_emax);
  mpfr_t in;
  mpfr_t out;
  mpfr.init2(in, x87_format::kPrecision);
  mpfr.init2(out, x87_format::kPrecision);
  mpfr.set_ld(in, x, MPFR_RNDN);
  mpfr.subnormalize(out, (mpfr.*f)(out, in, MPFR_RNDN), MPFR_RNDN);
  const long double result = mpfr.get_ld(out, MPFR_RNDN);
  mpfr.clear(in);
  mpfr.clear(out);
  return result;
}

}  // namespace

Extended Ln(Extended x) {
  if (const std::optional<long double> fast = x87_exp_ln::Ln(x)) return *fast;
  return CorrectlyRounded(&mpfr_on_demand::Functions::log, x);
}

Extended Exp(Extended x) {
  if (const std::optional<long double> fast = x87_exp_ln::Exp(x)) return *fast;
  return CorrectlyRounded(&mpfr_on_demand::Functions::exp, x);
}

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
