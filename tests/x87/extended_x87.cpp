// The twin's conversions: glibc's, which round correctly to and from the x87 format, in the C
// locale whatever the process's locale is.

#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/extended.h"

namespace rsq {

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

Extended ParseExtended(const std::string& text) {
  return strtold_l(text.c_str(), nullptr, CLocale());
}

DecimalDigits RoundToDecimalDigits(Extended x, int count) {
  // printf's mark follows the thread's locale: the C one for this call.
  const locale_t previous = uselocale(CLocale());
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, x);
  uselocale(previous);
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
