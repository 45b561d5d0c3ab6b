#pragma once

// The runtime's error classes. Every fault the program can raise is one of these, carrying
// the message the user sees in the error box.
//
//   Exception
//   ├── EConvertError      "'abc' is not a valid floating point value", abc isolated
//   ├── EMathError
//   │   ├── EInvalidOp     "Invalid floating point operation"
//   │   ├── EZeroDivide    "Floating point division by zero"
//   │   └── EOverflow      "Floating point overflow"
//   └── EIntError
//       ├── EIntOverflow   "Integer overflow"
//       └── ERangeError    "Range check error"

#include <stdexcept>
#include <string>
#include <string_view>

namespace rsq {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message; what() stops at the first NUL a typed text may carry.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
  // "'<text>' is not a valid floating point value", the text between U+2068 and U+2069, so that
  // no text in it can turn the message around: unchanged, but for a character that would end
  // the isolate (a paragraph end, an unmatched U+2069), shown as U+FFFD, and the middle of a
  // text of over 100 characters, given as an ellipsis.
  static EConvertError InvalidFloat(std::string_view text);
  // "'<text>' is not a valid integer value", the text isolated the same way.
  static EConvertError InvalidInteger(std::string_view text);
};

class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EIntError : public Exception {
 public:
  using Exception::Exception;
};

class EIntOverflow : public EIntError {
 public:
  EIntOverflow() : EIntError("Integer overflow") {}
};

class ERangeError : public EIntError {
 public:
  ERangeError() : EIntError("Range check error") {}
};

// The text of the error box: the message with a full stop added when it is not empty and
// its last character comes after '.' in the character code ("abc" -> "abc.", "x!" -> "x!").
std::string ErrorBoxText(std::string_view message);

}  // namespace rsq
