#pragma once

// The runtime's extended-precision operations behind one neutral interface, on each side of the
// x87 oracle, so that a fuzz target can run both on the same operands: operation_side.cpp is
// built on the program's core, whose arithmetic is MPFR (rsq::operation_side), and on the x87
// twin, whose arithmetic is the processor's and where rsq reads rsq_x87
// (rsq_x87::operation_side).

#include <cstdint>
#include <string>

namespace x87_oracle {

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

}  // namespace x87_oracle

namespace rsq::operation_side {
x87_oracle::Outcome Apply(x87_oracle::Op op, x87_oracle::Bits a, x87_oracle::Bits b, int decimals,
                          const std::string& text);
}  // namespace rsq::operation_side

namespace rsq_x87::operation_side {
x87_oracle::Outcome Apply(x87_oracle::Op op, x87_oracle::Bits a, x87_oracle::Bits b, int decimals,
                          const std::string& text);
}  // namespace rsq_x87::operation_side
