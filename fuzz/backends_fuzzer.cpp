// Fuzzes the program's extended arithmetic (MPFR) against the x87 unit's: every basic operation
// (+ - * /, square root, the checked operations, rounding to double and to an integer, floor,
// comparison, fixed-point formatting, text to extended, double to extended) must give the same
// bits, the same text or the same fault on both. exp and ln are the program's own on both sides
// (the C library's may be a unit in the last place off), so for them only the checks' faults are
// compared.
//
// Input: op, two 80-bit operands (10 bytes each), decimals, then a text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x87/operation_side.h"

namespace {

using x87_oracle::Bits;
using x87_oracle::Op;
using x87_oracle::Outcome;

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// The encodings the x87 unit produces: the integer bit set exactly when the exponent is not 0.
Bits Canonical(const uint8_t* data) {
  Bits bits;
  std::memcpy(&bits.significand, data, 8);
  std::memcpy(&bits.signExponent, data + 8, 2);
  if ((bits.signExponent & 0x7FFF) == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
  }
  return bits;
}

bool IsNaN(Bits bits) {
  return (bits.signExponent & 0x7FFF) == 0x7FFF && bits.significand != kIntegerBit;
}

void Fail(const char* what, Op op, Bits a, Bits b) {
  std::fprintf(stderr, "property failed: %s for op %d, a = %04x:%016llx, b = %04x:%016llx\n", what,
               static_cast<int>(op), a.signExponent, static_cast<unsigned long long>(a.significand),
               b.signExponent, static_cast<unsigned long long>(b.significand));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 22) return 0;
  const auto op = static_cast<Op>(data[0] % static_cast<uint8_t>(Op::kCount));
  const Bits a = Canonical(data + 1);
  const Bits b = Canonical(data + 11);
  const int decimals = data[21] % 6;
  const std::string text(reinterpret_cast<const char*>(data + 22), size - 22);
  if (text.size() > 200) return 0;

  const Outcome x87 = rsq_x87::operation_side::Apply(op, a, b, decimals, text);
  const Outcome mpfr = rsq::operation_side::Apply(op, a, b, decimals, text);
  if (x87.fault != mpfr.fault) Fail("different faults", op, a, b);
  if (x87.text != mpfr.text) Fail("different texts", op, a, b);
  if (x87.integer != mpfr.integer) Fail("different integers", op, a, b);
  if (std::memcmp(&x87.number, &mpfr.number, sizeof x87.number) != 0 &&
      !(x87.number != x87.number && mpfr.number != mpfr.number)) {
    Fail("different doubles", op, a, b);
  }
  if (IsNaN(x87.value) || IsNaN(mpfr.value)) {
    if (IsNaN(x87.value) != IsNaN(mpfr.value)) Fail("NaN on one side only", op, a, b);
  } else if (x87.value.significand != mpfr.value.significand ||
             x87.value.signExponent != mpfr.value.signExponent) {
    Fail("different bits", op, a, b);
  }
  return 0;
}
