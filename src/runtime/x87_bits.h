#pragma once

// The 80 bits of an extended value as the x87 unit stores them, the format every Extended value
// is defined in: a sign bit and a 15-bit biased exponent, then a 64-bit significand whose top
// bit (the integer bit) is written out.
//
//   1.0      -> significand 0x8000000000000000, signExponent 0x3FFF
//   -2.0     -> significand 0x8000000000000000, signExponent 0xC000
//   +inf     -> significand 0x8000000000000000, signExponent 0x7FFF
//   smallest subnormal 2^-16445 -> significand 1, signExponent 0

#include <cstdint>

namespace rsq {

struct X87Bits {
  uint64_t significand = 0;
  uint16_t signExponent = 0;
  friend bool operator==(const X87Bits&, const X87Bits&) = default;

  static constexpr uint16_t kSignBit = 0x8000;
  static constexpr uint16_t kMaxBiased = 0x7FFF;  // infinities and NaN
  static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
};

}  // namespace rsq
