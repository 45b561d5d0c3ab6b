#include "runtime/errors.h"

#include <vector>

namespace rsq {
namespace {

// A message shows at most 100 characters of the typed text, its start and its end: a pasted
// megabyte would give a box taller than the screen, and long to lay out.
constexpr size_t kEchoedHead = 50;
constexpr size_t kEchoedTail = 49;

// The UTF-8 text cut into characters; a byte that starts no valid sequence is one of its own.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (size_t i = 1; i < length; ++i) {
      if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// Ends the paragraph, and with it every isolate: LF, CR, FS, GS, RS, NEL, PARAGRAPH SEPARATOR.
bool EndsParagraph(std::string_view c) {
  return c == "\n" || c == "\r" || c == "\x1C" || c == "\x1D" || c == "\x1E" || c == "\u0085" ||
         c == "\u2029";
}

bool OpensIsolate(std::string_view c) { return c == "\u2066" || c == "\u2067" || c == "\u2068"; }

// The typed text as the message shows it: a long one shortened in the middle with an ellipsis,
// and every character that would end the message's isolate early (a paragraph end, or a POP
// DIRECTIONAL ISOLATE with no initiator of its own in the text) shown as U+FFFD.
std::string Echoed(std::string_view text) {
  std::vector<std::string_view> characters = Characters(text);
  if (characters.size() > kEchoedHead + 1 + kEchoedTail) {
    characters.erase(characters.begin() + kEchoedHead, characters.end() - kEchoedTail);
    characters.insert(characters.begin() + kEchoedHead, "\u2026");
  }
  std::string echoed;
  int openIsolates = 0;
  for (const std::string_view c : characters) {
    const bool unmatchedPop = c == "\u2069" && openIsolates == 0;
    if (OpensIsolate(c)) ++openIsolates;
    if (c == "\u2069" && openIsolates > 0) --openIsolates;
    echoed += EndsParagraph(c) || unmatchedPop ? std::string_view("\uFFFD") : c;
  }
  return echoed;
}

// The typed text between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: whatever it holds
// (a right-to-left override, Arabic letters) stays inside the quotes, and the message around it
// reads left to right.
std::string Quoted(std::string_view text) { return "'\u2068" + Echoed(text) + "\u2069'"; }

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
