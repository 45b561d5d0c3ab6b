#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "runtime/decimal_separator.h"

namespace rsq {

char DecimalSeparatorOfLocale(const char* localeName) {
  // A locale object of our own, so the process's global C locale is neither read nor changed.
  locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    return '.';
  }
  const char* mark = nl_langinfo_l(RADIXCHAR, locale);
  const char separator = (mark != nullptr && std::strlen(mark) == 1)
                             ? SeparatorFromSystemMark(static_cast<unsigned char>(mark[0]))
                             : '.';
  freelocale(locale);
  return separator;
}

}  // namespace rsq
