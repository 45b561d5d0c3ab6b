#pragma once

// The decimal separator, used by every conversion between text and floating point and by every
// fixed-point formatting. The main window owns the one the program uses and hands it to what
// converts, formats and draws: by reference where the callee may switch it, by its mark where it
// only reads. It starts as the decimal mark of the user's regional settings (Linux: LC_ALL /
// LC_NUMERIC / LANG; Windows: the regional settings' decimal symbol), '.' where they give none,
// a mark longer than one byte, or one that is no printable ASCII character: the mark goes into
// every text and file the program writes.

namespace rsq {

class DecimalSeparator {
 public:
  // The mark of the user's regional settings.
  DecimalSeparator();
  explicit DecimalSeparator(char mark) : mark_(mark) {}

  char Mark() const { return mark_; }

  // Reads the mark again from the regional settings; called when the system announces a change
  // of them.
  void ReadFromSettings();

  // The one change the program makes of its own: after a text that did not convert, a ','
  // becomes '.' until the settings are read again. Any other mark stays.
  void SwitchCommaToPoint() {
    if (mark_ == ',') mark_ = '.';
  }

 private:
  char mark_;
};

// The decimal mark of the named locale ("" = the user's settings; "de_DE.UTF-8" on Linux,
// "de-DE" on Windows), '.' when the locale is not installed or its mark is not a single byte.
char DecimalSeparatorOfLocale(const char* localeName);

// The system's mark as the separator: itself when it is printable ASCII, else '.'. A control
// character (Windows takes any) or a byte of a legacy character set (0xB7 in ISO-8859-1) would
// make the texts and files written with it invalid.
char SeparatorFromSystemMark(unsigned mark);

}  // namespace rsq
