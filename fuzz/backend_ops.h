#pragma once

// The runtime's extended-precision operations behind one neutral interface, built once per
// backend, so that a fuzz target can run both on the same operands.

#include <cstdint>
#include <string>

namespace backend_ops {

struct Bits {
  uint64_t significand = 0;
  uint16_t signExponent = 0;
};

enum class Op : uint8_t {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kSqrt,
  kCheckedDivide,
  kCheckedSqrt,
  kCheckedLn,
  kCheckedExp,
  kToDouble,
  kRound,
  kFloor,
  kCompare,
  kFormat,
  kTextToExtended,
  kFromDouble,
  kCount
};

// What an operation gave: an extended result, a double, an integer or a text, or the message of
// the fault it raised.
struct Outcome {
  Bits value;
  double number = 0;
  int64_t integer = 0;
  std::string text;
  std::string fault;
};

namespace x87_side {
Outcome Apply(Op op, Bits a, Bits b, int decimals, const std::string& text);
}
namespace mpfr_side {
Outcome Apply(Op op, Bits a, Bits b, int decimals, const std::string& text);
}

}  // namespace backend_ops
