#include <windows.h>

#include <string>

#include "runtime/decimal_separator.h"

namespace rsq {

char DecimalSeparatorOfLocale(const char* localeName) {
  // Locale names are ASCII ("de-DE"); "" is the user's own settings, overrides included. A named
  // locale gives its own mark, even where it is the user's and the user has changed it.
  std::wstring name;
  for (const char* c = localeName; *c != '\0'; ++c) name += static_cast<wchar_t>(*c);
  const wchar_t* const which = name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
  const LCTYPE what = name.empty() ? LOCALE_SDECIMAL : LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE;
  wchar_t mark[8] = {};
  const int length = GetLocaleInfoEx(which, what, mark, 8);
  // The length counts the terminating null.
  if (length != 2) return '.';
  return SeparatorFromSystemMark(mark[0]);
}

}  // namespace rsq
