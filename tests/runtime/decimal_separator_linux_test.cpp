// The separator read from the C library's locales: LC_ALL, LC_NUMERIC, LANG.

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "runtime/decimal_separator.h"

namespace rsq {
namespace {

TEST(DecimalSeparator, LocalesWithoutACommaGiveAFullStop) {
  EXPECT_EQ(DecimalSeparatorOfLocale("C"), '.');
  EXPECT_EQ(DecimalSeparatorOfLocale("POSIX"), '.');
  EXPECT_EQ(DecimalSeparatorOfLocale("xx_NOWHERE.UTF-8"), '.');  // not installed
}

// A mark the program could not write into a text or a file as it is gives way to the full stop.
// The locales are the test command's own, built into LOCPATH.
TEST(DecimalSeparator, AMarkThatIsNoPrintableAsciiGivesAFullStop) {
  for (const char* name : {"xx_MIDDOT.ISO-8859-1", "xx_CONTROL.UTF-8"}) {
    SCOPED_TRACE(name);
    locale_t installed = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    ASSERT_NE(installed, static_cast<locale_t>(nullptr)) << "not built into LOCPATH";
    freelocale(installed);
    EXPECT_EQ(DecimalSeparatorOfLocale(name), '.');
  }
}

// A locale whose mark is a comma, when the machine has one installed (the test command builds
// one into the build tree and points LOCPATH at it).
const char* CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    if (DecimalSeparatorOfLocale(name) == ',') return name;
  }
  return nullptr;
}

TEST(DecimalSeparator, ReadAgainFromTheSettings) {
  const char* comma = CommaLocale();
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const char* saved = std::getenv("LC_ALL");
  std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", comma, 1);
  DecimalSeparator separator('.');
  separator.ReadFromSettings();
  EXPECT_EQ(separator.Mark(), ',');
  EXPECT_EQ(DecimalSeparator().Mark(), ',');  // a new one starts from the settings
  setenv("LC_ALL", "C", 1);
  separator.ReadFromSettings();
  EXPECT_EQ(separator.Mark(), '.');
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace rsq
