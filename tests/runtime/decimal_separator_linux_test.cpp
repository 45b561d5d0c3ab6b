// The separator read from the C library's locales: LC_ALL, LC_NUMERIC, LANG.

#include <gtest/gtest.h>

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
  ReadDecimalSeparatorFromSettings();
  EXPECT_EQ(DecimalSeparator(), ',');
  setenv("LC_ALL", "C", 1);
  ReadDecimalSeparatorFromSettings();
  EXPECT_EQ(DecimalSeparator(), '.');
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace rsq
