#pragma once

// Checked arithmetic: the faults of the floating-point unit and of overflow- and range-checked
// integer code, raised as exceptions where the operation would fault. Operands are checked
// before the operation, so the result does not depend on where the compiler puts a status-flag
// test.
//
//   CheckedDivide(1, 0)   -> EZeroDivide      CheckedDivide(0, 0) -> EInvalidOp
//   CheckedSqrt(-1)       -> EInvalidOp       CheckedSqrt(-0.0)   -> -0.0
//   CheckedLn(0)          -> EZeroDivide      CheckedLn(-1)       -> EInvalidOp
//   CheckedExp(11357)     -> EOverflow        CheckedExp(-12000)  -> 0 (underflow is quiet)
//   ToDouble(1e309 as extended) -> EOverflow  ToDouble(1e-400 as extended) -> 0 (quiet)
//   Round(2.5) -> 2,  Round(3.5) -> 4,  Round(-0.5) -> 0
//   CheckedSub32(-2147483646, 3) -> EIntOverflow
//   RangeChecked32(2147483648)   -> ERangeError

#include <cstdint>

#include "runtime/extended.h"

namespace rsq {

Extended CheckedDivide(Extended dividend, Extended divisor);
Extended CheckedSqrt(Extended x);
Extended CheckedLn(Extended x);
Extended CheckedExp(Extended x);

// Rounds to double as a store into a double field does; a finite value beyond the double range
// raises EOverflow, a tiny one becomes subnormal or zero.
double ToDouble(Extended x);

// Round to the nearest integer, ties to even, as a 64-bit value; EInvalidOp when it does not fit.
int64_t Round(Extended x);

int32_t CheckedAdd32(int32_t a, int32_t b);
int32_t CheckedSub32(int32_t a, int32_t b);
int32_t CheckedMul32(int32_t a, int32_t b);
int64_t CheckedAdd64(int64_t a, int64_t b);
int64_t CheckedSub64(int64_t a, int64_t b);

// A value stored into a 32-bit signed integer; ERangeError outside its range.
int32_t RangeChecked32(int64_t value);
// An index tested against low..high; ERangeError outside.
void CheckIndex(int64_t index, int64_t low, int64_t high);

}  // namespace rsq
