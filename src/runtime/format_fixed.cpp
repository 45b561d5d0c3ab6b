#include "runtime/format_fixed.h"

#include <string>

namespace rsq {

namespace {

constexpr int kSignificantDigits = 18;

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

// The digits of |value| rounded by the two-stage rule, integer part and exactly `decimals`
// fraction digits run together.
std::string RoundedDigits(Extended magnitude, int decimals) {
  std::string integerPart;
  std::string fraction;
  bool roundUp = false;
  if (magnitude != 0) {
    // The exact binary value rounded to 18 digits, ties to even.
    const DecimalDigits d = RoundToDecimalDigits(magnitude, kSignificantDigits);
    // Digit k (0-based) of d.digits has place value 10^(exponent-1-k).
    auto digitAt = [&](int place) -> char {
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
  return kept;
}

// Sign, digits and separator in their field.
std::string Assemble(bool negative, const std::string& kept, int width, int decimals,
                     char separator) {
  bool isZero = kept.find_first_not_of('0') == std::string::npos;
  std::string text;
  if (negative && !isZero) text += '-';
  size_t integerDigits = kept.size() - static_cast<size_t>(decimals);
  text.append(kept, 0, integerDigits);
  if (decimals > 0) {
    text += separator;
    text.append(kept, integerDigits, std::string::npos);
  }
  return PadLeft(text, width);
}

}  // namespace

std::string FormatFixed(Extended value, int width, int decimals, char separator) {
  if (IsNaN(value)) return PadLeft("NAN", width);
  if (IsInf(value)) return PadLeft(value < 0 ? "-INF" : "INF", width);
  return Assemble(value < 0, RoundedDigits(Abs(value), decimals), width, decimals, separator);
}

}  // namespace rsq
