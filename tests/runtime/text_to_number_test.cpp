/*
 * Checks how typed text becomes a double or a 32-bit integer, and which error a text raises when
 * it cannot. Most tests run a table of texts through TextToFloat or TextToInt and compare the
 * exact value or the error's class and message. TextToFloat is given its decimal separator by the
 * caller and goes through the extended type before narrowing to double, so a number too large for
 * a double raises EOverflow while a malformed text raises EConvertError. TextToInt reports both
 * kinds of failure as EConvertError.
 */
#include "runtime/text_to_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/errors.h"
#if defined(__x86_64__)
#include "x87/long_double_bits.h"
#endif

namespace rsq {
namespace {

struct FloatCase {
  const char* text;
  double expected;
};

TEST(TextToFloat, AcceptsTheGrammar) {
  // Digits on one side of the separator are enough, and blanks may stand at both ends. The last
  // two texts are the largest finite double and the smallest subnormal.
  const FloatCase cases[] = {
      {"0.5", 0.5},
      {"  0.5  ", 0.5},
      {"+1", 1},
      {"-1.5e3", -1500},
      {"1E-2", 0.01},
      {"1e+2", 100},
      {".5", 0.5},
      {"5.", 5},
      {"007", 7},
      {"0.998", 0.998},
      {" -0.25E1 ", -2.5},
      {"1.7976931348623157e308", DBL_MAX},
      {"4.9e-324", 4.9e-324},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToFloat(c.text, '.'), c.expected);
  }
}

TEST(TextToFloat, RefusesEverythingElseWithTheConversionError) {
  // A tab does not count as a blank. 1e5000000 is well formed but beyond even extended, and is
  // refused as a conversion error, unlike 1e400, which only exceeds double.
  const char* const texts[] = {
      "",          " ",
      "\t1",       "1\t",
      "abc",       "0,5",
      "1.2.3",     ".",
      "-.",        "+",
      "-",         "1e",
      "1e+",       "e5",
      "1 2",       "1_0",
      "0x10",      "inf",
      "nan",       "--1",
      "+-1",       "1,000.5",
      "1e5.0",     "5-",
      "1e5000000", "\xd9\xa1" /* Arabic-Indic one */,
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TextToFloat(text, '.'), EConvertError);
  }
}

TEST(TextToFloat, ConversionErrorQuotesTheTextUnchanged) {
  for (std::string text : {"abc", "", " 1 x ", "0,5"}) {
    // Caught by hand rather than with EXPECT_THROW so that the message can be read; the blanks of
    // " 1 x " must still be in it.
    try {
      TextToFloat(text, '.');
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'\u2068" + text + "\u2069' is not a valid floating point value");
    }
  }
}

TEST(TextToFloat, ValueBeyondDoubleIsAnOverflowNotAConversionError) {
  // The largest double is about 1.7977e308, so 1.8e308 lies just beyond it.
  for (const char* text : {"1e400", "-1e400", "1.8e308", "1e4000"}) {
    SCOPED_TRACE(text);
    try {
      TextToFloat(text, '.');
      ADD_FAILURE() << "no error";
    } catch (const EOverflow& e) {
      EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
  // Still within extended, which the text is converted into first.
  EXPECT_TRUE(IsFinite(TextToExtended("1e4000", '.')));
}

TEST(TextToFloat, ValueBelowDoubleBecomesSubnormalOrZero) {
  EXPECT_EQ(TextToFloat("1e-400", '.'), 0.0);
  // The sign bit is tested because -0.0 == 0.0 would hide a lost sign.
  EXPECT_TRUE(std::signbit(TextToFloat("-1e-400", '.')));
  // 1e-310 lies between the smallest subnormal, 4.9e-324, and DBL_MIN, about 2.2e-308.
  double tiny = TextToFloat("1e-310", '.');
  EXPECT_GT(tiny, 0.0);
  EXPECT_LT(tiny, DBL_MIN);
  EXPECT_TRUE(std::signbit(TextToFloat("-0", '.')));
}

TEST(TextToFloat, RoundsThroughExtended) {
  // Rounding to extended first, then to double, may differ in the last bit from rounding straight
  // to double (0.002877 is such a text); the compiler's own literals take the extended path too.
  const char* const texts[] = {"0.002877", "0.9", "0.001", "0.998", "0.1245", "123.456e-7"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextToFloat(text, '.'), StoreAsDouble(TextToExtended(text, '.')));
  }
  // Guards the choice of text: if rounding straight to double gave the same value, this test could
  // not tell the two paths apart.
  EXPECT_NE(TextToFloat("0.002877", '.'), std::strtod("0.002877", nullptr));
#if defined(__x86_64__)
  // The compiler's x87 literals, an independent rounding of the same texts.
  const long double wide[] = {0.002877L, 0.9L, 0.001L, 0.998L, 0.1245L, 123.456e-7L};
  // wide must list the same numbers in the same order as texts, since the two are paired by index.
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(TextToFloat(texts[i], '.'), static_cast<double>(wide[i]));
    EXPECT_EQ(ToX87Bits(TextToExtended(texts[i], '.')), x87::BitsOf(wide[i]));
  }
#endif
}

TEST(TextToFloat, UsesTheGivenSeparatorAndNoOther) {
  EXPECT_EQ(TextToFloat("0,5", ','), 0.5);
  EXPECT_EQ(TextToFloat(" -1,5e1 ", ','), -15);
  EXPECT_THROW(TextToFloat("0.5", ','), EConvertError);
}

struct IntCase {
  const char* text;
  int32_t expected;
};

TEST(TextToInt, AcceptsBlanksSignAndDigits) {
  // Blanks are accepted in front only; "12 " is refused below. The lowest value is written as a
  // subtraction because 2147483648 alone does not fit an int.
  const IntCase cases[] = {
      {"5", 5},
      {"  +12", 12},
      {"-7", -7},
      {"0005", 5},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt(c.text), c.expected);
  }
}

TEST(TextToInt, RefusesEverythingElse) {
  // 2147483648 and -2147483649 are each one step outside the 32-bit range.
  const char* const texts[] = {
      "",    " ",    "12 ", "5.0", "2147483648", "-2147483649", "99999999999999999999",
      "$10", "0x10", "\t5", "+",   "-",          "1e3",         "+-1",
      "5,0", "1 2"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    try {
      TextToInt(text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(),
                "'\u2068" + std::string(text) + "\u2069' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace rsq
