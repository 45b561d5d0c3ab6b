// The separator read from Windows' regional settings, changed through Windows' own interface as
// the control panel changes them.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "runtime/decimal_separator.h"

namespace rsq {
namespace {

TEST(DecimalSeparatorWindows, LocalesByName) {
  EXPECT_EQ(DecimalSeparatorOfLocale("de-DE"), ',');
  EXPECT_EQ(DecimalSeparatorOfLocale("fr-FR"), ',');
  EXPECT_EQ(DecimalSeparatorOfLocale("en-US"), '.');
  EXPECT_EQ(DecimalSeparatorOfLocale("xx-NOWHERE"), '.');  // no such locale
}

// Sets the user's decimal symbol for the life of the object.
class UserDecimalSymbol {
 public:
  explicit UserDecimalSymbol(const wchar_t* symbol) {
    wchar_t saved[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8);
    saved_ = saved;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol) != FALSE;
  }
  ~UserDecimalSymbol() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str()); }
  UserDecimalSymbol(const UserDecimalSymbol&) = delete;
  UserDecimalSymbol& operator=(const UserDecimalSymbol&) = delete;

  bool set_ = false;

 private:
  std::wstring saved_;
};

TEST(DecimalSeparatorWindows, ReadAgainFromTheUsersSettings) {
  const struct {
    const wchar_t* symbol;
    char separator;
  } cases[] = {
      {L",", ','},                         // German
      {L".", '.'},                         // English
      {L"'", '\''},                        // as a user may set it
      {L"\u066B", '.'},                    // the Arabic decimal separator: not one byte
      {L",,", '.'},                        // longer than one character
      {L"\x01", '.'},                      // a control character, which Windows takes as a symbol
      {L"\x7f", '.'},   {L"\u00b7", '.'},  // one byte in a legacy code page, but not ASCII
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "symbol " << static_cast<int>(c.symbol[0]));
    const UserDecimalSymbol symbol(c.symbol);
    ASSERT_TRUE(symbol.set_);
    DecimalSeparator separator(c.separator == '.' ? ',' : '.');
    separator.ReadFromSettings();
    EXPECT_EQ(separator.Mark(), c.separator);
    EXPECT_EQ(DecimalSeparatorOfLocale(""), c.separator);
  }
}

// Wine takes the user's locale from LANG when it starts; the test command runs this once under
// a decimal-comma locale and once under C, saying which mark to expect.
TEST(DecimalSeparatorWindows, TheUsersLocaleAtStart) {
  const char* expected = std::getenv("RSQ_EXPECTED_USER_MARK");
  if (expected == nullptr || std::string(expected).size() != 1) {
    GTEST_SKIP() << "RSQ_EXPECTED_USER_MARK names no mark";
  }
  EXPECT_EQ(DecimalSeparatorOfLocale(""), expected[0]);
}

}  // namespace
}  // namespace rsq
