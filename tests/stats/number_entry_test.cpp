/*
 * Checks how typed R-square and data-count texts become numbers in a Belt, and what is left behind
 * when they are turned down. StringToFloat can change the DecimalSeparator it is handed, so its
 * mark is checked along with the number. The TakeOver functions say no in two ways: a returned
 * message once the value is stored, or an exception that leaves the belt as it was. Table cases
 * that use a belt or a separator build their own, so none sees the changes of the case before.
 */
#include "stats/number_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/decimal_separator.h"
#include "runtime/errors.h"

namespace rsq {
namespace {

TEST(StringToFloat, FallsBackFromCommaToPoint) {
  const struct {
    char separatorBefore;
    const char* text;
    std::optional<double> value;  // none: the conversion error passes on
    char separatorAfter;
  } cases[] = {
      {',', "0,5", 0.5, ','},          {',', "0.5", 0.5, '.'},
      {',', " 1.5e-1 ", 0.15, '.'},    {'.', "0,5", std::nullopt, '.'},
      {',', "abc", std::nullopt, '.'},  // any conversion error switches
      {',', "", std::nullopt, '.'},    {';', "0.5", std::nullopt, ';'},  // only a comma is switched
      {';', "0;5", 0.5, ';'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.separatorBefore << "' " << c.text);
    DecimalSeparator separator(c.separatorBefore);
    if (c.value) {
      // Exact comparison, with no tolerance: " 1.5e-1 " must give the very double that the literal
      // 0.15 does.
      EXPECT_EQ(StringToFloat(c.text, separator), *c.value);
    } else {
      try {
        StringToFloat(c.text, separator);
        // Records the failure without leaving the test, so the separator is still checked below.
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(),
                  "'\u2068" + std::string(c.text) + "\u2069' is not a valid floating point value");
      }
    }
    // Checked after failures too: "abc" under ',' fails, switches to '.', fails again, and the '.'
    // stays.
    EXPECT_EQ(separator.Mark(), c.separatorAfter);
  }
}

TEST(StringToFloat, AfterTheSwitchACommaNoLongerConverts) {
  DecimalSeparator separator(',');
  EXPECT_EQ(StringToFloat("0.5", separator), 0.5);
  EXPECT_THROW(StringToFloat("0,5", separator), EConvertError);
  EXPECT_EQ(separator.Mark(), '.');
}

// "1e400" has no mark, so it is readable under ',' and overflows at the first attempt; an
// overflow, unlike a conversion error, does not switch.
TEST(StringToFloat, OverflowPassesOnWithoutASecondAttempt) {
  DecimalSeparator separator(',');
  EXPECT_THROW(StringToFloat("1e400", separator), EOverflow);
  EXPECT_EQ(separator.Mark(), ',');
  // A text that only converts with '.' and then overflows: the switch happened first.
  EXPECT_THROW(StringToFloat("1.5e400", separator), EOverflow);
  EXPECT_EQ(separator.Mark(), '.');
}

// Under ',' "97.5" gets through by the fallback, while "50" has no mark and needs none.
TEST(StringToFloat, ReadsTheLevelLabelsWhateverTheSeparator) {
  for (char mark : {'.', ','}) {
    DecimalSeparator separator(mark);
    EXPECT_EQ(StringToFloat("97.5", separator), 97.5);
    EXPECT_EQ(StringToFloat("50", separator), 50.0);
  }
}

// The limits lie between neighbouring cases: 0.998 passes and 0.9981 is refused, 0.0011 passes and
// 0.001 is refused. "1e-400" underflows to 0 without an error, so it is refused as too small.
TEST(TakeOverRSquare, StoresBeforeItTests) {
  const struct {
    const char* text;
    double stored;
    std::optional<std::string_view> refusal;
  } cases[] = {
      {"0.998", 0.998, std::nullopt},
      {"0.9981", 0.9981, kRSquareTooLargeMessage},
      {"0.999", 0.999, kRSquareTooLargeMessage},
      {"1", 1.0, kRSquareTooLargeMessage},
      {"1e300", 1e300, kRSquareTooLargeMessage},
      {"0.0011", 0.0011, std::nullopt},
      {"0.001", 0.001, kRSquareTooSmallMessage},
      {"0", 0.0, kRSquareTooSmallMessage},
      {"-0.5", -0.5, kRSquareTooSmallMessage},
      {"1e-400", 0.0, kRSquareTooSmallMessage},
      {"  0.9  ", 0.9, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Belt belt;
    SetDefaultInputs(belt);
    DecimalSeparator separator('.');
    EXPECT_EQ(TakeOverRSquare(belt, c.text, separator), c.refusal);
    EXPECT_EQ(belt.RSquareValue, c.stored);
  }
  EXPECT_EQ(kRSquareTooLargeMessage, "R-square should be less than 0.999");
  EXPECT_EQ(kRSquareTooSmallMessage, "R-square should greater than 0.001");
}

TEST(TakeOverRSquare, ErrorsStoreNothing) {
  Belt belt;
  // A value neither text could give, so a store before the throw would show.
  belt.RSquareValue = 0.42;
  DecimalSeparator separator('.');
  EXPECT_THROW(TakeOverRSquare(belt, "abc", separator), EConvertError);
  EXPECT_THROW(TakeOverRSquare(belt, "1e400", separator), EOverflow);
  EXPECT_EQ(belt.RSquareValue, 0.42);
}

// 5 is the smallest count taken. Leading blanks and a plus sign are allowed.
TEST(TakeOverNumberOfData, StoresEvenARefusedCount) {
  const struct {
    const char* text;
    int32_t stored;
    bool refused;
  } cases[] = {
      {"5", 5, false},    {"4", 4, true},      {"0", 0, true}, {"-7", -7, true},
      {"+12", 12, false}, {"  25", 25, false}, {"3", 3, true}, {"2147483647", 2147483647, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Belt belt;
    SetDefaultInputs(belt);
    std::optional<std::string_view> refusal = TakeOverNumberOfData(belt, c.text);
    EXPECT_EQ(belt.NumberOfData, c.stored);
    EXPECT_EQ(refusal, c.refused ? std::optional(kTooFewDataMessage) : std::nullopt);
  }
  EXPECT_EQ(kTooFewDataMessage, "The number of data should be greater than 4");
}

// A refused count ("4") and a text that does not convert ("25 ") both come back as an empty
// optional, with no exception to catch.
TEST(AcceptedNumberOfData, OnlyACountThatWouldBeAcceptedWithoutError) {
  const struct {
    const char* text;
    std::optional<int32_t> count;
  } cases[] = {
      {"25", 25},
      {"  +7", 7},
      {"5", 5},
      {"2147483647", 2147483647},
      {"4", std::nullopt},
      {"-7", std::nullopt},
      {"", std::nullopt},
      {"25 ", std::nullopt},
      {"5.0", std::nullopt},
      {"2147483648", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AcceptedNumberOfData(c.text), c.count);
  }
}

// A count beyond 32 bits is an EConvertError here, not the EOverflow that R-square texts raise.
TEST(TakeOverNumberOfData, ConversionErrorsStoreNothing) {
  for (const char* text : {"5.0", "2147483648", "25 ", "", "abc"}) {
    SCOPED_TRACE(text);
    Belt belt;
    belt.NumberOfData = 25;
    EXPECT_THROW(TakeOverNumberOfData(belt, text), EConvertError);
    EXPECT_EQ(belt.NumberOfData, 25);
  }
}

}  // namespace
}  // namespace rsq
