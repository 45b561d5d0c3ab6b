#pragma once

// The process-wide decimal separator, used by every conversion between text and floating
// point and by every fixed-point formatting. It starts as the decimal mark of the user's
// regional settings (Linux: LC_ALL / LC_NUMERIC / LANG; Windows: the regional settings' decimal
// symbol), '.' where they give none, a mark longer than one byte, or one that is no printable
// ASCII character: the mark goes into every text and file the program writes.

namespace rsq {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads the separator again from the regional settings; called when the desktop announces
// a change of them.
void ReadDecimalSeparatorFromSettings();

// The decimal mark of the named locale ("" = the user's settings; "de_DE.UTF-8" on Linux,
// "de-DE" on Windows), '.' when the locale is not installed or its mark is not a single byte.
char DecimalSeparatorOfLocale(const char* localeName);

// The system's mark as the separator: itself when it is printable ASCII, else '.'. A control
// character (Windows takes any) or a byte of a legacy character set (0xB7 in ISO-8859-1) would
// make the texts and files written with it invalid.
char SeparatorFromSystemMark(unsigned mark);

// Restores the separator on scope exit, for code (and tests) that must not leak a change.
class DecimalSeparatorGuard {
 public:
  explicit DecimalSeparatorGuard(char separator) : saved_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~DecimalSeparatorGuard() { SetDecimalSeparator(saved_); }
  DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
  DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

 private:
  char saved_;
};

}  // namespace rsq
