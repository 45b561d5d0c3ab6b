// The texts are std::to_chars's, compared here where the standard library has it, under the C
// locale and under a decimal-comma one.

#include "runtime/number_text.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rsq {
namespace {

// The reference for ShortestText: to_chars without a format or precision picks the fewest digits
// that read back as the same double.
std::string ToCharsShortest(double value) {
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  // to_chars writes no terminating zero, so the text ends at written.ptr, one past the last
  // character.
  return std::string(text.data(), written.ptr);
}

// The reference for GeneralText: precision counts significant digits and trailing zeros are
// dropped, as %g does in the C locale, so 123456789 at 6 digits is 1.23457e+08.
std::string ToCharsGeneral(double value, int precision) {
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general, precision);
  return std::string(text.data(), written.ptr);
}

// Values with edges of their own: where fixed and scientific are equally long, where rounding
// carries into a new digit, the graph's pixel centres, the grid's limits and powers of ten.
std::vector<double> EdgeValues() {
  // Shortest text takes the shorter of the two forms and fixed on a tie: 0.001 and 1e-03 both have
  // five characters, so 0.001 stays fixed, while 0.0001 gives way to 1e-04. Values such as 0.9995
  // carry at low precision: one digit gives 1.
  std::vector<double> values = {0.9,
                                280.5,
                                51.5,
                                0.1 + 0.2,
                                1e9,
                                123456789,
                                0.0001,
                                0.00001,
                                1e-5,
                                1e15,
                                1e16,
                                1e21,
                                1e22,
                                1e23,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                999999999999999.9,
                                9.5,
                                0.95,
                                0.995,
                                0.9995,
                                1.0 / 3,
                                2.0 / 3,
                                100,
                                1000,
                                12345678901234567.0,
                                0.125,
                                0.375,
                                0.4995,
                                0.1245,
                                0.002877,
                                -0.0,
                                -1.5,
                                -280.5,
                                0.001,
                                0.998,
                                0.999,
                                1e-4 * 3};
  // Centres of a line's last pixel: first + d * (steps - 1) / steps.
  for (int steps = 1; steps <= 300; steps += 7) {
    // The 1.0 keeps the division in floating point. With steps 8 and d 99 this is 50.5 + 99 * 7 /
    // 8 = 137.125; with steps 1 it is just 50.5.
    for (int d : {-230, -17, 3, 99, 335}) values.push_back(50.5 + d * ((steps - 1.0) / steps));
  }
  // Each power comes with the doubles next to it on both sides. The shortest texts must tell the
  // three apart, while few digits must merge them: the neighbour below 1 is 0.9999999999999999,
  // which is 1 at 15 digits.
  for (int exponent = -30; exponent <= 30; ++exponent) {
    values.push_back(std::pow(10.0, exponent));
    values.push_back(std::nextafter(std::pow(10.0, exponent), 0.0));
    values.push_back(std::nextafter(std::pow(10.0, exponent), 1e300));
  }
  return values;
}

// Normal doubles of every magnitude, from their bits.
std::vector<double> RandomNormalValues(size_t count) {
  // A fixed seed makes a failure repeat with the same values on the next run.
  std::mt19937_64 bits(20261218);
  std::vector<double> values;
  while (values.size() < count) {
    const double value = std::bit_cast<double>(bits());
    // Zeros, subnormals, infinities and NaNs are dropped. They take only 2 of the 2048 exponent
    // patterns, so the loop rarely has to draw again.
    if (std::isnormal(value)) values.push_back(value);
  }
  return values;
}

void ExpectLikeToChars(const std::vector<double>& values) {
  for (const double value : values) {
    EXPECT_EQ(ShortestText(value), ToCharsShortest(value)) << "shortest of " << value;
    // One digit rounds hardest, 6 is printf's default, 15 digits survive a trip through a double,
    // and 17 are enough to tell any two doubles apart.
    for (int precision : {1, 6, 15, 17}) {
      EXPECT_EQ(GeneralText(value, precision), ToCharsGeneral(value, precision))
          << "%." << precision << "g of " << value;
    }
  }
}

TEST(NumberText, IsWhatToCharsWrites) {
  ExpectLikeToChars(EdgeValues());
  ExpectLikeToChars(RandomNormalValues(20000));
}

TEST(NumberText, KeepsTheFullStopUnderADecimalCommaLocale) {
  // Copied at once, because a later setlocale call may overwrite the string this returns.
  const std::string saved = setlocale(LC_ALL, nullptr);
  bool german = false;
  for (const char* name : {"de_DE.UTF-8", "de-DE", "German_Germany.1252"}) {
    // The short circuit stops at the first name that works, so no later name replaces it.
    german = german || setlocale(LC_ALL, name) != nullptr;
  }
  ASSERT_TRUE(german) << "de_DE.UTF-8 is not built in LOCPATH";
  // Shows that the comma is really in force; otherwise the comparison below would prove nothing
  // about the locale. to_chars ignores the locale, so the expected texts keep their full stop.
  ASSERT_STREQ(localeconv()->decimal_point, ",");
  ExpectLikeToChars(EdgeValues());
  setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, SpecialValues) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ShortestText(infinity), "inf");
  EXPECT_EQ(ShortestText(-infinity), "-inf");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(ShortestText(0.0), "0");
  // -0.0 compares equal to 0.0, so the minus can only come from the sign bit.
  EXPECT_EQ(ShortestText(-0.0), "-0");
  EXPECT_EQ(GeneralText(0.0, 15), "0");
}

}  // namespace
}  // namespace rsq
