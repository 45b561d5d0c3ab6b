#include "runtime/number_text.h"

#include <mpfr.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace rsq {

namespace {

// A double's value as significant decimal digits: 0.digits * 10^exponent.
struct Decimal {
  std::string digits;
  long exponent = 0;

  // The exponent of the scientific form, d.ddd * 10^x.
  long Scientific() const { return exponent - 1; }
};

// The magnitude rounded to nearest (ties to even) at `count` significant digits.
Decimal Rounded(double magnitude, int count) {
  mpfr_t exact;
  mpfr_init2(exact, 53);
  mpfr_set_d(exact, magnitude, MPFR_RNDN);
  mpfr_exp_t exponent = 0;
  char* digits = mpfr_get_str(nullptr, &exponent, 10, static_cast<size_t>(count), exact, MPFR_RNDN);
  Decimal decimal{digits, static_cast<long>(exponent)};
  mpfr_free_str(digits);
  mpfr_clear(exact);
  return decimal;
}

// Whether the digits read back as the magnitude. Read as "<digits>e<n>", so no decimal point,
// and with it no locale, is involved.
bool ReadsBackAs(const Decimal& decimal, double magnitude) {
  const long shift = decimal.exponent - static_cast<long>(decimal.digits.size());
  const std::string text = decimal.digits + "e" + IntegerText(shift);
  mpfr_t read;
  mpfr_init2(read, 53);
  mpfr_set_str(read, text.c_str(), 10, MPFR_RNDN);
  const bool same = mpfr_get_d(read, MPFR_RNDN) == magnitude;
  mpfr_clear(read);
  return same;
}

void DropTrailingZeros(std::string& digits) {
  const size_t last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 1 : last + 1);
}

// d[.ddd]e±xx
std::string ScientificForm(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  const long x = decimal.Scientific();
  const std::string power = IntegerText(std::labs(x));
  return text + (x < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

// The digits with the point where the exponent puts it, padded with zeros.
std::string FixedForm(const Decimal& decimal) {
  const std::string& digits = decimal.digits;
  const long whole = decimal.exponent;  // digits before the point
  const long count = static_cast<long>(digits.size());
  if (whole <= 0) return "0." + std::string(static_cast<size_t>(-whole), '0') + digits;
  if (whole >= count) return digits + std::string(static_cast<size_t>(whole - count), '0');
  return digits.substr(0, static_cast<size_t>(whole)) + "." +
         digits.substr(static_cast<size_t>(whole));
}

// What to_chars writes for what is no finite non-zero number, or nothing.
bool SpecialText(double value, std::string& text) {
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string IntegerText(long long value) {
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string(digits.data(), written.ptr);
}

std::string ShortestText(double value) {
  std::string text;
  if (SpecialText(value, text)) return text;
  const double magnitude = std::fabs(value);
  constexpr int kMostDigits = 17;  // always enough for a double
  Decimal decimal;
  for (int count = 1; count <= kMostDigits; ++count) {
    decimal = Rounded(magnitude, count);
    if (ReadsBackAs(decimal, magnitude)) break;
  }
  DropTrailingZeros(decimal.digits);
  // A whole number longer than its shortest digits is written exactly: as long, and nearer.
  const bool paddedWhole = decimal.exponent > static_cast<long>(decimal.digits.size());
  const std::string fixed = paddedWhole
                                ? Rounded(magnitude, static_cast<int>(decimal.exponent)).digits
                                : FixedForm(decimal);
  const std::string scientific = ScientificForm(decimal);
  return (value < 0 ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string GeneralText(double value, int precision) {
  std::string text;
  if (SpecialText(value, text)) return text;
  const int count = precision < 1 ? 1 : precision;
  Decimal decimal = Rounded(std::fabs(value), count);
  const long x = decimal.Scientific();
  DropTrailingZeros(decimal.digits);
  const bool fixed = x >= -4 && x < count;
  return (value < 0 ? "-" : "") + (fixed ? FixedForm(decimal) : ScientificForm(decimal));
}

}  // namespace rsq
