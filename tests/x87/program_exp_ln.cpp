/*
 * Carries a long double through its 80 bits into rsq::Extended and back, around Exp and Ln.
 */
#include "runtime/extended.h"
#include "x87/long_double_bits.h"

namespace x87 {

long double ProgramExp(long double x) {
  return LongDoubleOf(rsq::ToX87Bits(rsq::Exp(rsq::FromX87Bits(BitsOf(x)))));
}

long double ProgramLn(long double x) {
  return LongDoubleOf(rsq::ToX87Bits(rsq::Ln(rsq::FromX87Bits(BitsOf(x)))));
}

}  // namespace x87
