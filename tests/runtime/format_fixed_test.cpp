#include "runtime/format_fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "runtime/text_to_number.h"

namespace rsq {
namespace {

struct FormatCase {
  Extended value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatFixed, RoundsInTwoStages) {
  const FormatCase cases[] = {
      // A tie at the cut rounds away from zero.
      {0.0625, 8, 3, "   0.063"},
      {-0.0625, 8, 3, "  -0.063"},
      {2.5, 2, 0, " 3"},
      {0.5, 2, 0, " 1"},
      // These doubles lie just below the tie, but their 18 digits end in ...500.
      {0.1245, 8, 3, "   0.125"},
      {0.3745, 8, 3, "   0.375"},
      {0.4995, 8, 3, "   0.500"},
      // Exact extended quotients of the graph's tick labels.
      {Extended{71.5} / 100, 4, 2, "0.72"},
      {Extended{58.5} / 100, 4, 2, "0.59"},
      {Extended{45.5} / 100, 4, 2, "0.46"},
      {Extended{32.5} / 100, 4, 2, "0.33"},
      {Extended{19.5} / 100, 4, 2, "0.20"},
      // Below the tie in the first 18 digits stays down.
      {0.12449999999999, 8, 3, "   0.124"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals, '.'), c.expected);
  }
}

TEST(FormatFixed, DiffersFromPrintfExactlyAtHiddenTies) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%8.3f", 0.1245);
  EXPECT_STREQ(buffer, "   0.124");  // printf rounds the exact binary value
  EXPECT_EQ(FormatFixed(0.1245, 8, 3, '.'), "   0.125");
}

TEST(FormatFixed, ZeroSignWidthAndCarry) {
  const FormatCase cases[] = {
      {0.0, 8, 3, "   0.000"},
      {-0.0, 8, 3, "   0.000"},
      {-0.0004, 8, 3, "   0.000"},  // rounds to zero: no sign
      {-0.0005, 8, 3, "  -0.001"},
      {1e-30, 8, 3, "   0.000"},
      {1.0, 8, 3, "   1.000"},
      {0.9996, 8, 3, "   1.000"},
      {9.9996, 4, 3, "10.000"},
      {999.9995, 8, 3, "1000.000"},
      {123456.5, 8, 3, "123456.500"},  // a longer text is not cut
      {50, 2, 0, "50"},
      {5, 2, 0, " 5"},
      {100, 2, 0, "100"},
      {0.99, 4, 2, "0.99"},
      {1e20, 1, 1, "100000000000000000000.0"},
      {TextToExtended("12345678901234567890", '.'), 1, 0, "12345678901234567900"},  // 18 digits
      // A tie at the 18th digit goes to the even digit: 2^63 + 7 = ...815, 2^63 + 17 = ...825.
      {Extended{INT64_MAX} + 8, 1, 0, "9223372036854775820"},
      {Extended{INT64_MAX} + 18, 1, 0, "9223372036854775820"},
      {Extended{INT64_MAX} + 28, 1, 0, "9223372036854775840"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals, '.'), c.expected);
  }
}

TEST(FormatFixed, NonFiniteValues) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 8, 3, '.'), "     INF");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 8, 3, '.'), "    -INF");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 8, 3, '.'), "     NAN");
}

TEST(FormatFixed, WritesTheGivenSeparator) {
  EXPECT_EQ(FormatFixed(0.839, 8, 3, '.'), "   0.839");
  EXPECT_EQ(FormatFixed(0.839, 8, 3, ','), "   0,839");
  EXPECT_EQ(FormatFixed(100, 2, 0, ','), "100");  // no decimals, no separator
}

}  // namespace
}  // namespace rsq
