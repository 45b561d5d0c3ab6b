#include "runtime/format_fixed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/decimal_separator.h"

namespace rsq {

namespace {

constexpr int kSignificantDigits = 18;

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

// The 18 significant digits of |value| and its decimal exponent: |value| ~ 0.d1d2...d18 * 10^exp.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits EighteenDigits(Extended magnitude) {
  // glibc rounds the exact binary value to the requested digits, ties to even.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  // buffer: "d.ddddddddddddddddde[+-]xx"
  Digits result;
  result.digits += buffer[0];
  char* cursor = buffer + 2;
  while (*cursor != 'e') result.digits += *cursor++;
  result.exponent = std::atoi(cursor + 1) + 1;
  return result;
}

}  // namespace

std::string FormatFixed(Extended value, int width, int decimals, char separator) {
  if (std::isnan(value)) return PadLeft("NAN", width);
  if (std::isinf(value)) return PadLeft(value < 0 ? "-INF" : "INF", width);

  // Decimal digits of the magnitude, integer part and fraction, enough for the cut.
  std::string integerPart;
  std::string fraction;
  bool roundUp = false;
  if (value != 0) {
    Digits d = EighteenDigits(std::fabs(value));
    // Digit k (0-based) of d.digits has place value 10^(exponent-1-k).
    auto digitAt = [&](int place) -> char {  // place: power of ten
      int k = d.exponent - 1 - place;
      return (k >= 0 && k < kSignificantDigits) ? d.digits[static_cast<size_t>(k)] : '0';
    };
    for (int place = d.exponent - 1; place >= 0; --place) integerPart += digitAt(place);
    for (int place = -1; place >= -decimals; --place) fraction += digitAt(place);
    roundUp = digitAt(-decimals - 1) >= '5';
  }
  if (integerPart.empty()) integerPart.push_back('0');
  fraction.resize(static_cast<size_t>(decimals), '0');

  std::string kept = integerPart + fraction;
  if (roundUp) {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(0, 1, '1');
    } else {
      ++kept[i - 1];
    }
  }
  bool isZero = kept.find_first_not_of('0') == std::string::npos;

  std::string text;
  if (value < 0 && !isZero) text += '-';
  size_t integerDigits = kept.size() - static_cast<size_t>(decimals);
  text.append(kept, 0, integerDigits);
  if (decimals > 0) {
    text += separator;
    text.append(kept, integerDigits, std::string::npos);
  }
  return PadLeft(text, width);
}

std::string FormatFixed(Extended value, int width, int decimals) {
  return FormatFixed(value, width, decimals, DecimalSeparator());
}

}  // namespace rsq
