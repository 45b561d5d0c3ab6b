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

}  // namespace
}  // namespace rsq
