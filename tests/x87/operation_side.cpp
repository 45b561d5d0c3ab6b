/*
 * Runs one chosen operation on operands given as raw bits and returns the result in the same
 * neutral form. Apply first turns both operands into Extended, whatever the operation, then the
 * case for a real operation fills the one Outcome field that suits its result. The other fields
 * keep their defaults, and no state is kept here between calls.
 */
#include "x87/operation_side.h"

#include <bit>
#include <cstring>

#include "runtime/arithmetic.h"
#include "runtime/errors.h"
#include "runtime/format_fixed.h"
#include "runtime/text_to_number.h"

namespace rsq::operation_side {

using x87_oracle::Bits;
using x87_oracle::Op;
using x87_oracle::Outcome;

namespace {

rsq::Extended FromBits(Bits bits) {
  return rsq::FromX87Bits({bits.significand, bits.signExponent});
}

Bits ToBits(rsq::Extended x) {
  const rsq::X87Bits bits = rsq::ToX87Bits(x);
  return {bits.significand, bits.signExponent};
}

// The largest integer not above x. The runtime has none, as the program needs none: it is made
// here from the rounding the program does use.
rsq::Extended Floor(rsq::Extended x) {
  const rsq::Extended nearest = rsq::NearestEven(x);
  // Rounding to nearest may land above x: -2.5 gives -2, so one is taken off for -3, while 2.5
  // gives 2 and stays. A NaN fails the comparison and is returned as it is.
  return nearest > x ? nearest - 1 : nearest;
}

}  // namespace

Outcome Apply(Op op, Bits a, Bits b, int decimals, const std::string& text) {
  const rsq::Extended x = FromBits(a);
  const rsq::Extended y = FromBits(b);
  Outcome outcome;
  try {
    switch (op) {
      case Op::kAdd:
        outcome.value = ToBits(x + y);
        break;
      case Op::kSubtract:
        outcome.value = ToBits(x - y);
        break;
      case Op::kMultiply:
        outcome.value = ToBits(x * y);
        break;
      case Op::kDivide:
        outcome.value = ToBits(x / y);
        break;
      case Op::kSqrt:
        outcome.value = ToBits(rsq::Sqrt(x));
        break;
      case Op::kCheckedDivide:
        outcome.value = ToBits(rsq::CheckedDivide(x, y));
        break;
      case Op::kCheckedSqrt:
        outcome.value = ToBits(rsq::CheckedSqrt(x));
        break;
      case Op::kCheckedLn:
        outcome.value = ToBits(rsq::CheckedLn(x));
        break;
      case Op::kCheckedExp:
        outcome.value = ToBits(rsq::CheckedExp(x));
        break;
      case Op::kToDouble:
        outcome.number = rsq::ToDouble(x);
        break;
      case Op::kRound:
        outcome.integer = rsq::Round(x);
        break;
      case Op::kFloor:
        outcome.value = ToBits(Floor(x));
        break;
      case Op::kCompare:
        // One bit for each relation, so that each operator is tested by itself: less gives 25,
        // equal 10, greater 20, and a NaN operand only 16.
        outcome.integer = (x < y) + 2 * (x == y) + 4 * (x > y) + 8 * (x <= y) + 16 * (x != y);
        break;
      case Op::kFormat:
        outcome.text = rsq::FormatFixed(x, 8, decimals, '.');
        break;
      case Op::kTextToExtended:
        outcome.value = ToBits(rsq::TextToExtended(text, '.'));
        break;
      case Op::kFromDouble: {
        // Here the significand of a holds the 64 bits of a double, and its signExponent is not
        // used.
        double d = 0;
        std::memcpy(&d, &a.significand, sizeof d);
        outcome.value = ToBits(d);
        break;
      }
      case Op::kCount:
        break;
    }
  } catch (const rsq::Exception& e) {
    // The throw comes before the assignment, so the result fields are still at their defaults.
    outcome.fault = e.Message();
  }
  return outcome;
}

}  // namespace rsq::operation_side
