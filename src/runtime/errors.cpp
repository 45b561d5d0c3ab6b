#include "runtime/errors.h"

namespace rsq {
namespace {

// The typed text between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: whatever it holds
// (a right-to-left override, Arabic letters) stays inside the quotes, and the message around it
// reads left to right.
std::string Quoted(std::string_view text) { return "'\u2068" + std::string(text) + "\u2069'"; }

}  // namespace

EConvertError EConvertError::InvalidFloat(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid floating point value");
}

EConvertError EConvertError::InvalidInteger(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid integer value");
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

}  // namespace rsq
