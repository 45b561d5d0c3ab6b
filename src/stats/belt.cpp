/*
 * Works out confidence limits for R-square by way of Fisher's Z. PrepareBelt derives r, Z and the
 * standard error from the two inputs; ComputeLevel then steps a margin to either side of Z and
 * brings both ends back through ZToR. Everything passes through the caller's Belt, so SetDeviates
 * and PrepareBelt must have run before ComputeLevel.
 */
#include "stats/belt.h"

#include "runtime/format_fixed.h"
#include "stats/confidence_levels.h"

namespace rsq {

void SetDefaultInputs(Belt& belt) {
  belt.RSquareValue = kDefaultRSquareValue;
  belt.NumberOfData = kDefaultNumberOfData;
}

void SetDeviates(Belt& belt) {
  for (const ConfidenceLevel& level : ConfidenceLevels) {
    belt.Deviates[level.number] = level.deviate;
  }
}

void PrepareBelt(Belt& belt) {
  belt.RValue = ToDouble(CheckedSqrt(belt.RSquareValue));

  Extended r = belt.RValue;
  belt.ZValue = ToDouble(0.5 * CheckedLn(CheckedDivide(1 + r, 1 - r)));

  // 10 data give 7 degrees and 1/sqrt(7) = 0.377964; 3 give a zero divisor.
  int32_t degrees = CheckedSub32(belt.NumberOfData, 3);
  belt.ZStdError = ToDouble(CheckedSqrt(CheckedDivide(1, static_cast<Extended>(degrees))));
}

namespace {

// The square of a stored r, formed in extended from the double and stored again.
double Squared(double r) {
  Extended wide = r;
  return ToDouble(wide * wide);
}

}  // namespace

void ComputeLevel(Belt& belt, int i) {
  BeltLimits& table = belt.BeltTable;
  Extended margin = static_cast<Extended>(belt.Deviates[i]) * belt.ZStdError;
  table.LowerZ[i] = ToDouble(belt.ZValue - margin);
  table.UpperZ[i] = ToDouble(margin + belt.ZValue);

  // The slot holds r, not its square, until the last step.
  table.LowerRSquare[i] = ToDouble(ZToR(table.LowerZ[i]));
  // A negative lower r means no lower bound on R-square; squaring it would invent one.
  if (table.LowerRSquare[i] < 0) table.LowerRSquare[i] = +0.0;
  table.LowerRSquare[i] = Squared(table.LowerRSquare[i]);

  // No clamp here: Z comes from a non-negative root and the margin only adds to it.
  table.UpperRSquare[i] = ToDouble(ZToR(table.UpperZ[i]));
  table.UpperRSquare[i] = Squared(table.UpperRSquare[i]);
}

Extended ZToR(double x) {
  Extended twice = 2 * static_cast<Extended>(x);
  const Extended power = CheckedExp(twice);
  Extended numerator = power - 1;
  Extended denominator = power + 1;
  return CheckedDivide(numerator, denominator);
}

std::string FormatLimit(double value, char separator) {
  return FormatFixed(value, 8, 3, separator);
}

}  // namespace rsq
