#pragma once

// Typed texts into the two inputs: conversion with the decimal-separator fallback, storing,
// and the limits with their messages. The window shows the message, empties the box and, for
// R-square, restores its defaults; what is decided is decided here.
//
//   separator ','   "0,5" -> 0.5 (stays ',')   "0.5" -> 0.5 (switches to '.')
//   separator '.'   "0,5" -> EConvertError     (stays '.')
//   "1e400"         -> EOverflow, separator unchanged
//   R-square 0.998 accepted, 0.9981 refused ("R-square should be less than 0.999");
//   0.0011 accepted, 0.001 refused ("R-square should greater than 0.001")
//   number of data 5 accepted, 4 refused ("The number of data should be greater than 4")

#include <optional>
#include <string_view>

#include "runtime/decimal_separator.h"
#include "stats/belt.h"

namespace rsq {

inline constexpr std::string_view kRSquareTooLargeMessage = "R-square should be less than 0.999";
// Without "be", as the program has always said it: users and their scripts know it so.
inline constexpr std::string_view kRSquareTooSmallMessage = "R-square should greater than 0.001";
inline constexpr std::string_view kTooFewDataMessage =
    "The number of data should be greater than 4";

inline constexpr double kRSquareUpperLimit = 0.998;  // accepted up to and including
inline constexpr double kRSquareLowerLimit = 0.001;  // refused up to and including
inline constexpr int32_t kFewestData = 5;

// Text to double with the separator's mark; on any conversion error a ',' separator becomes
// '.' (for everything that uses it from then on) and the text is converted once more, whose
// error then passes on. Other errors (EOverflow) pass on at once, the separator untouched.
double StringToFloat(std::string_view S, DecimalSeparator& separator);

// The refusal message for a stored R-square, or none when it lies in (0.001, 0.998].
std::optional<std::string_view> RSquareRefusal(double rSquare);
// The refusal message for a stored number of data, or none when it is 5 or more.
std::optional<std::string_view> NumberOfDataRefusal(int32_t numberOfData);

// The count a box's text stands for when it would be accepted: "25" -> 25, "  +7" -> 7;
// "4", "x", "" -> none. Nothing is stored and nothing raised.
std::optional<int32_t> AcceptedNumberOfData(std::string_view text);

// Converts the text with StringToFloat, stores it in RSquareValue and tests it. A conversion
// error escapes with nothing stored. A refused value stays stored: the caller shows the message
// and resets.
std::optional<std::string_view> TakeOverRSquare(Belt& belt, std::string_view text,
                                                DecimalSeparator& separator);
// The same for NumberOfData; a refused count stays stored.
std::optional<std::string_view> TakeOverNumberOfData(Belt& belt, std::string_view text);

}  // namespace rsq
