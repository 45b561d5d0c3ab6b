#include "runtime/format_fixed.h"

#include <cstdint>
#include <string>
#include <utility>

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
  // The exact binary value rounded to the digits, ties to even.
  DecimalDigits rounded = RoundToDecimalDigits(magnitude, kSignificantDigits);
  return {std::move(rounded.digits), rounded.exponent};
}

// The digits of |value| rounded by the two-stage rule, integer part and exactly `decimals`
// fraction digits run together.
std::string ExactRoundedDigits(Extended magnitude, int decimals) {
  std::string integerPart;
  std::string fraction;
  bool roundUp = false;
  if (magnitude != 0) {
    Digits d = EighteenDigits(magnitude);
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

// The same digits without printf, for the usual case. The first stage only matters when the
// scaled value lies within a hair of a half, where its 18 digits may reach the half; everywhere
// else rounding the value directly gives the same digits. Returns false to ask for the exact way.
bool FastRoundedDigits(Extended magnitude, int decimals, std::string& kept) {
  constexpr int kMaxFastDecimals = 18;
  const Extended maxScaled = 1e18;
  if (decimals > kMaxFastDecimals) return false;
  Extended scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;  // exact in extended
  Extended scaled = magnitude * scale;
  if (!(scaled < maxScaled)) return false;
  Extended whole = Floor(scaled);
  Extended fromHalf = Abs(scaled - whole - 0.5);
  // Far above both the 18-digit granularity and the error of the one rounded product.
  if (fromHalf <= (scaled + 1) * 1e-15) return false;
  auto digits = static_cast<uint64_t>(IntegralToInt64(whole)) + (scaled - whole > 0.5 ? 1 : 0);
  kept = std::to_string(digits);
  if (kept.size() <= static_cast<size_t>(decimals)) {
    kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
  }
  return true;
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
  if (!IsFinite(value)) return FormatFixedExact(value, width, decimals, separator);
  std::string kept;
  if (!FastRoundedDigits(Abs(value), decimals, kept)) {
    return FormatFixedExact(value, width, decimals, separator);
  }
  return Assemble(value < 0, kept, width, decimals, separator);
}

std::string FormatFixedExact(Extended value, int width, int decimals, char separator) {
  if (IsNaN(value)) return PadLeft("NAN", width);
  if (IsInf(value)) return PadLeft(value < 0 ? "-INF" : "INF", width);
  return Assemble(value < 0, ExactRoundedDigits(Abs(value), decimals), width, decimals, separator);
}

std::string FormatFixed(Extended value, int width, int decimals) {
  return FormatFixed(value, width, decimals, DecimalSeparator());
}

}  // namespace rsq
