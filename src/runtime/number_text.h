#pragma once

// Doubles as text with a full stop, whatever the locale, written as std::to_chars writes them:
// the digits come from MPFR, so the result is the same where the standard library has no
// floating-point to_chars (WebAssembly's).
//
//   ShortestText: the fewest digits that read back as the same double; fixed or scientific,
//   whichever is shorter, fixed on a tie.
//     0.9 -> "0.9"   280.5 -> "280.5"   0.1 + 0.2 -> "0.30000000000000004"   1e9 -> "1e+09"
//     123456789 -> "123456789"   0.0001 -> "0.0001"   -0.0 -> "-0"
//     1e17 - 16 -> "99999999999999984" (a whole number is written exactly where fixed is shorter)
//   GeneralText: printf's "%.<precision>g" in the C locale.
//     (0.9, 15) -> "0.9"   (1.0 / 3, 15) -> "0.333333333333333"   (1e-5, 15) -> "1e-05"
//     (999999999999999.9, 15) -> "1e+15"
//   IntegerText: the digits of a whole number, with its sign.
//
// Infinities and NaN give "inf", "-inf" and "nan". Exact for normal doubles and zero; the
// program writes no others.

#include <string>

namespace rsq {

std::string ShortestText(double value);
// A whole number's digits, as to_chars writes them: "-42".
std::string IntegerText(long long value);
std::string GeneralText(double value, int precision);

}  // namespace rsq
