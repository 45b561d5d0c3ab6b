#pragma once

// Text to number, with the grammar of the program's entry boxes.
//
// Floating point, with separator ',':        Integer (32-bit signed):
//   "0,5"       -> 0.5                          "  +12" -> 12
//   "  -1,5e3 " -> -1500                        "12 "   -> EConvertError (nothing may follow)
//   "0.5"       -> EConvertError                "5.0"   -> EConvertError
//   "\t1"       -> EConvertError (tab)          "2147483648" -> EConvertError
//   ""          -> EConvertError                "$10", "0x10" -> EConvertError (no hex)
//   ",", "-,", "1e" -> EConvertError
//   "1e5000"    -> 1e5000 (fits extended)
//   "1e5000000" -> EConvertError (beyond extended)

#include <cstdint>
#include <string_view>

#include "runtime/arithmetic.h"

namespace rsq {

// Text to extended precision, correctly rounded, with the given decimal separator. Accepts:
// spaces, optional sign, digits with at most one separator among them (at least one digit),
// optional exponent ('E' or 'e', optional sign, digits), spaces; nothing else. A text that does
// not convert or whose value overflows the extended format raises EConvertError
// "'<text>' is not a valid floating point value".
Extended TextToExtended(std::string_view text, char separator);

// TextToExtended rounded to double: EOverflow beyond the double range, subnormal or zero below
// it.
double TextToFloat(std::string_view text, char separator);

// Text to a 32-bit signed integer: spaces, optional sign, decimal digits, nothing after.
// Otherwise, or outside the 32-bit range, EConvertError "'<text>' is not a valid integer value".
int32_t TextToInt(std::string_view text);

}  // namespace rsq
