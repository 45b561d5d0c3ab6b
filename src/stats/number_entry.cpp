/*
 * Takes the boxes' texts into the Belt and answers with a refusal message or none. The TakeOver
 * functions convert, store, then test what was stored; AcceptedNumberOfData applies the same
 * conversion and limit as a dry run, without a Belt.
 */
#include "stats/number_entry.h"

#include "runtime/errors.h"
#include "runtime/text_to_number.h"

namespace rsq {

double StringToFloat(std::string_view S, DecimalSeparator& separator) {
  try {
    return TextToFloat(S, separator.Mark());
  } catch (const EConvertError&) {
    separator.SwitchCommaToPoint();
  }
  // Outside the try, so a second failure reaches the caller. "abc" fails twice and still leaves a
  // ',' separator switched to '.'.
  return TextToFloat(S, separator.Mark());
}

std::optional<std::string_view> RSquareRefusal(double rSquare) {
  if (rSquare > kRSquareUpperLimit) return kRSquareTooLargeMessage;
  if (rSquare <= kRSquareLowerLimit) return kRSquareTooSmallMessage;
  return std::nullopt;
}

std::optional<std::string_view> NumberOfDataRefusal(int32_t numberOfData) {
  if (numberOfData < kFewestData) return kTooFewDataMessage;
  return std::nullopt;
}

std::optional<int32_t> AcceptedNumberOfData(std::string_view text) {
  try {
    const int32_t count = TextToInt(text);
    if (NumberOfDataRefusal(count)) return std::nullopt;
    return count;
  } catch (const EConvertError&) {
    // TextToInt reports a number beyond 32 bits as EConvertError too, so "2147483648" also ends
    // here.
    return std::nullopt;
  }
}

std::optional<std::string_view> TakeOverRSquare(Belt& belt, std::string_view text,
                                                DecimalSeparator& separator) {
  belt.RSquareValue = StringToFloat(text, separator);
  return RSquareRefusal(belt.RSquareValue);
}

std::optional<std::string_view> TakeOverNumberOfData(Belt& belt, std::string_view text) {
  belt.NumberOfData = TextToInt(text);
  return NumberOfDataRefusal(belt.NumberOfData);
}

}  // namespace rsq
