#pragma once

// The belt: Fisher's Z of r = sqrt(R-square), its confidence limits for each level, and their
// transformation back to R-square.
//
// Precision matters to the last shown digit: intermediates are extended (64-bit
// significand) and a value is rounded to double exactly where it is stored in a field of
// Belt; the next step reads it back as that double.
//
//   RSquareValue 0.9, NumberOfData 10:
//     RValue 0.948683..., ZValue 1.818446..., ZStdError 0.377964...
//     level 1: "   0.839" .. "   0.939";  level 7: "   0.269" .. "   0.991"
//   NumberOfData 3          -> EZeroDivide  ("Floating point division by zero")
//   NumberOfData 2          -> EInvalidOp   ("Invalid floating point operation")
//   NumberOfData -2147483646 -> EIntOverflow ("Integer overflow")

#include <array>
#include <cstdint>
#include <string>

#include "runtime/arithmetic.h"

namespace rsq {

// Eight doubles in slots 1 to 8; any other index raises ERangeError. Slot 8 is never used
// and stays 0.0.
class Slots {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 8;

  double& operator[](int slot) {
    CheckIndex(slot, kFirst, kLast);
    return values_[static_cast<size_t>(slot - kFirst)];
  }
  double operator[](int slot) const {
    CheckIndex(slot, kFirst, kLast);
    return values_[static_cast<size_t>(slot - kFirst)];
  }

 private:
  std::array<double, kLast> values_{};
};

struct BeltLimits {
  Slots LowerRSquare;
  Slots UpperRSquare;
  Slots LowerZ;
  Slots UpperZ;
};

// The inputs and results of the computation, in the order the main window declares them.
// All zero on construction.
struct Belt {
  int32_t NumberOfData = 0;
  double ZStdError = 0;
  double RValue = 0;
  double RSquareValue = 0;
  double ZValue = 0;
  Slots Deviates;
  BeltLimits BeltTable;
};

inline constexpr double kDefaultRSquareValue = 0.9;
inline constexpr int32_t kDefaultNumberOfData = 10;

// The inputs back to their defaults (0.9 and 10).
void SetDefaultInputs(Belt& belt);
// Deviates[1..7] from the confidence levels.
void SetDeviates(Belt& belt);

// Writes RValue, ZValue and ZStdError from RSquareValue and NumberOfData, in that order; a fault
// leaves the fields written before it with their new values.
void PrepareBelt(Belt& belt);

// Writes LowerZ, UpperZ, LowerRSquare and UpperRSquare of level i (1 to 7).
void ComputeLevel(Belt& belt, int i);

// tanh(x) as (e^2x - 1) / (e^2x + 1), in extended.
Extended ZToR(double x);

// The text of a limit in the results grid: "%8.3f" with the runtime's rounding and the given
// decimal mark.
std::string FormatLimit(double value, char separator);

}  // namespace rsq
