// Fuzzes text-to-float, text-to-integer and fixed-point formatting. On every input it checks,
// against references written independently of the code under test:
// - a text converts exactly when a regular expression of the grammar matches it, and to the
//   double that glibc's correctly rounded strtod gives, or a neighbour of it (rounding through
//   extended may differ in the last bit);
// - an integer text converts exactly when it matches its grammar and fits 32 bits;
// - a refused text's message quotes it unchanged where it is short and cannot end the quote's
//   isolate, and never quotes anything long or able to end it;
// - the formatter's text reads back to a value within half a unit of the last decimal of the
//   input.
// The references compute in the x87 unit's long double.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "runtime/errors.h"
#include "runtime/format_fixed.h"
#include "runtime/text_to_number.h"
#include "x87/long_double_bits.h"

namespace {

long double Wide(rsq::Extended x) { return x87::LongDoubleOf(rsq::ToX87Bits(x)); }

void Check(bool condition, const char* what, const std::string& input) {
  if (!condition) {
    std::fprintf(stderr, "property failed: %s for input '%s'\n", what, input.c_str());
    std::abort();
  }
}

// Whether a text could end an isolate it stands in: a paragraph end, or a U+2069 with no
// initiator of its own before it.
bool CouldEndItsIsolate(const std::string& text) {
  for (const char* end : {"\n", "\r", "\x1c", "\x1d", "\x1e", "\u0085", "\u2029"}) {
    if (text.find(end) != std::string::npos) return true;
  }
  int open = 0;
  for (size_t at = 0; at + 3 <= text.size(); ++at) {
    const std::string three = text.substr(at, 3);
    if (three == "\u2066" || three == "\u2067" || three == "\u2068") ++open;
    if (three == "\u2069" && --open < 0) return true;
  }
  return false;
}

// The message quotes the text between U+2068 and U+2069: the text itself where it is short and
// cannot end the isolate, else something that cannot either, and short.
void CheckMessage(const std::string& message, const std::string& text, const std::string& rest) {
  const std::string open = "'\u2068";
  const std::string close = "\u2069' " + rest;
  Check(message.size() >= open.size() + close.size() && message.starts_with(open) &&
            message.ends_with(close),
        "message framing", text);
  const std::string quoted =
      message.substr(open.size(), message.size() - open.size() - close.size());
  Check(!CouldEndItsIsolate(quoted), "quoted text ends the isolate", text);
  Check(quoted.size() <= 400, "quoted text longer than 100 characters", text);
  if (text.size() <= 100 && !CouldEndItsIsolate(text)) Check(quoted == text, "message", text);
}

const std::regex& FloatGrammar(char separator) {
  static const std::regex point(R"(^ *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)? *$)");
  static const std::regex comma(R"(^ *[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)? *$)");
  return separator == ',' ? comma : point;
}

void CheckFloat(const std::string& text, char separator) {
  bool grammatical = std::regex_match(text, FloatGrammar(separator));
  std::string inC = text;
  for (char& c : inC) {
    if (c == separator) c = '.';
  }
  errno = 0;
  long double wide = grammatical ? std::strtold(inC.c_str(), nullptr) : 0;
  try {
    long double value = Wide(rsq::TextToExtended(text, separator));
    Check(grammatical, "converted outside the grammar", text);
    Check(value == wide, "extended value differs from strtold", text);
    double reference = std::strtod(inC.c_str(), nullptr);
    if (std::isfinite(reference)) {
      double narrow = static_cast<double>(value);
      Check(narrow == reference || std::nextafter(narrow, reference) == reference,
            "double more than one step from strtod", text);
    }
  } catch (const rsq::EConvertError& e) {
    Check(!grammatical || std::isinf(wide), "refused a grammatical text", text);
    CheckMessage(e.Message(), text, "is not a valid floating point value");
  }
}

void CheckInteger(const std::string& text) {
  static const std::regex grammar(R"(^ *[+-]?[0-9]+$)");
  bool grammatical = std::regex_match(text, grammar);
  // The value with saturation, so that long texts cannot overflow the reference.
  int64_t value = 0;
  bool negative = text.find('-') != std::string::npos;
  for (char c : text) {
    if (c >= '0' && c <= '9' && value < (int64_t{1} << 40)) value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  bool fits = value >= INT32_MIN && value <= INT32_MAX;
  try {
    int32_t converted = rsq::TextToInt(text);
    Check(grammatical && fits, "converted an invalid integer", text);
    Check(converted == value, "integer value", text);
  } catch (const rsq::EConvertError& e) {
    Check(!(grammatical && fits), "refused a valid integer", text);
    CheckMessage(e.Message(), text, "is not a valid integer value");
  }
}

void CheckFormat(const uint8_t* data, size_t size) {
  if (size < sizeof(long double) + 1) return;
  rsq::X87Bits bits;
  std::memcpy(&bits.significand, data, sizeof bits.significand);
  std::memcpy(&bits.signExponent, data + sizeof bits.significand, sizeof bits.signExponent);
  const long double value = x87::LongDoubleOf(bits);
  if (!std::isfinite(value) || std::fabs(value) > 1e30L) return;
  int decimals = data[10] % 6;
  std::string text = rsq::FormatFixed(rsq::FromX87Bits(bits), 8, decimals, '.');
  Check(text.size() >= 8, "field too narrow", text);
  long double back = Wide(rsq::TextToExtended(text, '.'));
  long double half = 0.5L * std::pow(10.0L, -decimals);
  // Half a unit of the last decimal, plus what the 18 digits of the first stage give up.
  Check(std::fabs(back - value) <= half * (1 + 1e-15L) + std::fabs(value) * 1e-16L,
        "formatted value too far", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  char separator = (data[0] & 1) != 0 ? ',' : '.';
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() > 200) return 0;  // keeps std::regex's recursion shallow
  try {
    CheckFloat(text, separator);
  } catch (const rsq::EOverflow&) {
    // Only TextToFloat rounds to double; TextToExtended never raises it.
    Check(false, "unexpected overflow", text);
  }
  CheckInteger(text);
  CheckFormat(data, size);
  return 0;
}
