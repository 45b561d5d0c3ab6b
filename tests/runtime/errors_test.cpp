#include "runtime/errors.h"

#include <gtest/gtest.h>

namespace rsq {
namespace {

TEST(ErrorBoxText, AddsAFullStopAfterCharactersBeyondIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"Floating point overflow", "Floating point overflow."},
      {"", ""},
      {"ends.", "ends."},
      {"ends!", "ends!"},   // '!' comes before '.'
      {"ends-", "ends-"},   // so does '-'
      {"ends/", "ends/."},  // '/' comes after it
      {"ends 1", "ends 1."},
      {"ends ", "ends "},
      {"ends\xc3\xa9", "ends\xc3\xa9."},  // bytes above 127 count as after '.'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

TEST(Errors, ClassesCarryTheRuntimeMessages) {
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(EIntOverflow().Message(), "Integer overflow");
  EXPECT_EQ(ERangeError().Message(), "Range check error");
  EXPECT_EQ(EConvertError::InvalidFloat("").Message(),
            "'\u2068\u2069' is not a valid floating point value");
  EXPECT_EQ(EConvertError::InvalidInteger("x").Message(),
            "'\u2068x\u2069' is not a valid integer value");
  // Catching by base class is how the window's one handler sees them all.
  EXPECT_THROW(throw EZeroDivide(), EMathError);
  EXPECT_THROW(throw ERangeError(), EIntError);
  EXPECT_THROW(throw EConvertError::InvalidFloat("a"), Exception);
}

// What the message echoes of a typed text: all of it, unless a character would end the quote's
// isolate early and let the rest of the message be turned around, or the text is too long for a
// message.
TEST(Errors, TheEchoedTextCannotLeaveItsQuotes) {
  const std::string hundred = std::string(50, 'a') + std::string(50, 'z');
  const std::string umlauts = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "\u00e4";
    return text;
  }();
  const struct {
    std::string typed;
    std::string echoed;
  } cases[] = {
      {"0.5 \u202Eabc", "0.5 \u202Eabc"},                  // closed by the quote's own U+2069
      {"\u2067x\u2069 \u202Ey", "\u2067x\u2069 \u202Ey"},  // the text's own isolate, matched
      {"\u2069\u202Eabc", "\uFFFD\u202Eabc"},
      {"0.5\u2069\u2069\u202Eabc", "0.5\uFFFD\uFFFD\u202Eabc"},
      {"\u2029\u202Eabc", "\uFFFD\u202Eabc"},
      {"a\nb\rc\u0085d\x1c", "a\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
      {"a\u2028b\tc", "a\u2028b\tc"},  // line and segment breaks leave the isolate alone
      {hundred, hundred},
      {hundred + "!", std::string(50, 'a') + "\u2026" + std::string(48, 'z') + "!"},
      {umlauts, umlauts.substr(0, 100) + "\u2026" + umlauts.substr(umlauts.size() - 98)},
      {"\xff\xc3", "\xff\xc3"},  // bytes that are no UTF-8 pass as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 20));
    EXPECT_EQ(EConvertError::InvalidFloat(c.typed).Message(),
              "'\u2068" + c.echoed + "\u2069' is not a valid floating point value");
  }
  // A cut that separates an isolate from its end: the end left alone is neutral.
  const std::string split = std::string(60, 'x') + "\u2067" + std::string(60, 'x') + "\u2069";
  EXPECT_EQ(EConvertError::InvalidInteger(split).Message(),
            "'\u2068" + std::string(50, 'x') + "\u2026" + std::string(48, 'x') + "\uFFFD\u2069' " +
                "is not a valid integer value");
}

}  // namespace
}  // namespace rsq
