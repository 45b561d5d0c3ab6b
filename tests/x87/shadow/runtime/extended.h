#pragma once

// Extended as the x87 unit's own long double, for the x87 twin (tests/x87/CMakeLists.txt): it
// stands in front of the program's runtime/extended.h on the twin's include path and offers the
// same operations, so the same sources compute once on MPFR and once on the processor.

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/x87_bits.h"
#include "x87/long_double_bits.h"

namespace rsq {

using Extended = long double;

inline Extended FromX87Bits(X87Bits bits) { return x87::LongDoubleOf(bits); }
inline X87Bits ToX87Bits(Extended x) { return x87::BitsOf(x); }

inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended NearestEven(Extended x) { return std::nearbyint(x); }
inline Extended Ldexp(Extended x, int exponent) { return std::ldexp(x, exponent); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Ln(Extended x) { return x87::ProgramLn(x); }
inline Extended Exp(Extended x) { return x87::ProgramExp(x); }
inline double StoreAsDouble(Extended x) { return static_cast<double>(x); }
inline int64_t IntegralToInt64(Extended x) { return static_cast<int64_t>(x); }

Extended ParseExtended(const std::string& text);

struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};
DecimalDigits RoundToDecimalDigits(Extended x, int count);

}  // namespace rsq
