#include "runtime/text_to_number.h"

#include <string>

#include "runtime/errors.h"

namespace rsq {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cursor over the text; every rule of the grammar moves it forward.
struct Scanner {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos == text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipSpaces() {
    while (!AtEnd() && text[pos] == ' ') ++pos;
  }
  // Copies an optional '+' or '-' into out.
  void TakeSign(std::string& out) {
    if (Peek() == '+' || Peek() == '-') out += text[pos++];
  }
  // Copies digits into out; returns how many.
  size_t TakeDigits(std::string& out) {
    size_t start = pos;
    while (!AtEnd() && IsDigit(text[pos])) out += text[pos++];
    return pos - start;
  }
};

}  // namespace

Extended TextToExtended(std::string_view text, char separator) {
  // Rewrites the accepted text in the C locale's form for the backend's correctly rounded
  // conversion; the grammar is checked here, never by the C library.
  Scanner scan{text};
  std::string normal;
  scan.SkipSpaces();
  scan.TakeSign(normal);
  size_t digits = scan.TakeDigits(normal);
  if (scan.Peek() == separator && !scan.AtEnd()) {
    ++scan.pos;
    normal += '.';
    digits += scan.TakeDigits(normal);
  }
  if (digits == 0) throw EConvertError::InvalidFloat(text);
  if (scan.Peek() == 'e' || scan.Peek() == 'E') {
    ++scan.pos;
    normal += 'e';
    scan.TakeSign(normal);
    if (scan.TakeDigits(normal) == 0) throw EConvertError::InvalidFloat(text);
  }
  scan.SkipSpaces();
  if (!scan.AtEnd()) throw EConvertError::InvalidFloat(text);

  Extended value = ParseExtended(normal);
  if (IsInf(value)) throw EConvertError::InvalidFloat(text);
  return value;
}

double TextToFloat(std::string_view text, char separator) {
  return ToDouble(TextToExtended(text, separator));
}

int32_t TextToInt(std::string_view text) {
  Scanner scan{text};
  std::string sign;
  scan.SkipSpaces();
  scan.TakeSign(sign);
  bool negative = sign == "-";
  int64_t magnitude = 0;
  size_t start = scan.pos;
  constexpr int64_t kLimit = int64_t{1} << 31;  // |INT32_MIN|
  while (!scan.AtEnd() && IsDigit(scan.Peek())) {
    magnitude = magnitude * 10 + (scan.text[scan.pos++] - '0');
    if (magnitude > kLimit) throw EConvertError::InvalidInteger(text);
  }
  if (scan.pos == start || !scan.AtEnd()) throw EConvertError::InvalidInteger(text);
  int64_t value = negative ? -magnitude : magnitude;
  if (value > kLimit - 1) throw EConvertError::InvalidInteger(text);
  return static_cast<int32_t>(value);
}

}  // namespace rsq
