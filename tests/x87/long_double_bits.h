#pragma once

// The x87 unit's long double and its 80 bits (runtime/x87_bits.h), both ways. x86 only: there
// long double is the x87 format itself.

#include <cfloat>
#include <cstring>

#include "runtime/x87_bits.h"

static_assert(LDBL_MANT_DIG == 64, "needs the x87 80-bit long double of x86");

namespace x87 {

inline long double LongDoubleOf(rsq::X87Bits bits) {
  long double x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.significand, &bits.signExponent,
              sizeof bits.signExponent);
  return x;
}

inline rsq::X87Bits BitsOf(long double x) {
  rsq::X87Bits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + sizeof bits.significand,
              sizeof bits.signExponent);
  return bits;
}

// exp and ln of the program itself (MPFR, correctly rounded), for the twin, whose own would be
// the C library's and sometimes a unit in the last place off.
long double ProgramExp(long double x);
long double ProgramLn(long double x);

}  // namespace x87
