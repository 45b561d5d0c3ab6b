#include "runtime/decimal_separator.h"

namespace rsq {

// DecimalSeparatorOfLocale reads the system's own settings: decimal_separator_linux.cpp,
// decimal_separator_windows.cpp.

DecimalSeparator::DecimalSeparator() : mark_(DecimalSeparatorOfLocale("")) {}

void DecimalSeparator::ReadFromSettings() { mark_ = DecimalSeparatorOfLocale(""); }

char SeparatorFromSystemMark(unsigned mark) {
  const bool printableAscii = mark >= 0x20 && mark < 0x7F;
  return printableAscii ? static_cast<char>(mark) : '.';
}

}  // namespace rsq
