#include "runtime/extended_x87_exp_ln.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "runtime/extended.h"

namespace rsq::x87_exp_ln {

namespace {

constexpr long double kExpLimit = 11000;
// The errors the rounding test allows for: 64 times the bound derived for ExpUnrounded, whose
// relative error is also the absolute error of ln (ln(x e^-y) with x e^-y near 1).
constexpr long double kExpRelativeError = 0x1p-76L;
constexpr long double kLnAbsoluteError = 0x1p-76L;

// hi + lo, |lo| <= ulp(hi) / 2. The x87 unit rounds every long double operation to 64 bits, so
// the error-free transformations below are exact (no FMA, no reassociation in this build).
struct Pair {
  long double hi = 0;
  long double lo = 0;
};

Pair TwoSum(long double a, long double b) {
  const long double sum = a + b;
  const long double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// Needs |a| >= |b| (or a == 0).
Pair FastTwoSum(long double a, long double b) {
  const long double sum = a + b;
  return {sum, b - (sum - a)};
}

// Veltkamp's split into two halves of 32 bits each.
Pair Split(long double a) {
  constexpr long double kSplitter = 4294967297.0L;  // 2^32 + 1
  const long double scaled = kSplitter * a;
  const long double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// Dekker's exact product.
Pair TwoProduct(long double a, long double b) {
  const long double product = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kExponentBias = 16383;

// 2^exponent for a normal result; the C library's ldexpl and frexpl cost more than the
// whole evaluation around them.
long double PowerOfTwo(int exponent) {
  return FromX87Bits({kIntegerBit, static_cast<uint16_t>(exponent + kExponentBias)});
}

// exp(r) - 1 for |r| <= ln2 / 128 (plus a rounding), to an absolute error below 2^-84.
Pair ExpMinusOneNearZero(Pair r) {
  const long double h = r.hi;
  // r^3/3! + ... + r^10/10! is below 2^-24: plain extended arithmetic keeps it within 2^-86.
  // Leaving out r.lo there costs below 2^-87, r^11/11! below 2^-103.
  const long double tail =
      h * h * h *
      (1.0L / 6 +
       h * (1.0L / 24 +
            h * (1.0L / 120 +
                 h * (1.0L / 720 +
                      h * (1.0L / 5040 +
                           h * (1.0L / 40320 + h * (1.0L / 362880 + h * (1.0L / 3628800))))))));
  const Pair square = TwoProduct(h, h);
  const Pair sum = TwoSum(h, square.hi / 2);
  return FastTwoSum(sum.hi, sum.lo + (r.lo + (square.lo / 2 + (h * r.lo + tail))));
}

}  // namespace

// clang-format off
constexpr ReductionConstants kReductionConstants = {
    0xb.8aa3b295c17f0bcp+3L,
    {0xb.17217f7d1dp-10L, -0x8.654361c4c6p-58L, -0xf.f81a12a17e1979bp-103L},
    {{
        {0x8p-3L, 0x0p+0L},
        {0x8.164d1f3bc030773p-3L, 0xf.7caca4f7a29bde9p-68L},
        {0x8.2cd8698ac2ba1d7p-3L, 0xf.8a91d6d19482ffdp-69L},
        {0x8.43a28c3acde4046p-3L, 0xd.7c976509fe8ac1p-70L},
        {0x8.5aac367cc487b15p-3L, -0xe.8da91cf7aacf938p-69L},
        {0x8.71f61969e8d101p-3L, 0xe.85c9f15ed4aa559p-69L},
        {0x8.8980e8092da8527p-3L, 0xb.bf1aed9318ceac6p-68L},
        {0x8.a14d575496efd9ap-3L, 0x8.0ca1d92c3680c22p-71L},
        {0x8.b95c1e3ea8bd6e7p-3L, -0x8.373af14eb586dfdp-72L},
        {0x8.d1adf5b7e5ba9e6p-3L, -0x9.67096d2e37ca594p-68L},
        {0x8.ea4398b45cd53cp-3L, 0xb.70051321e0f5317p-69L},
        {0x9.031dc431466b1dcp-3L, 0xe.eb02950929d0fc5p-68L},
        {0x9.1c3d373ab11c336p-3L, 0xf.d6d8e0ae5ac9d82p-71L},
        {0x9.35a2b2f13e6e92cp-3L, -0xb.319afc589b6c463p-69L},
        {0x9.4f4efa8fef70961p-3L, 0xb.a2beb4495477951p-69L},
        {0x9.6942d3720185ap-3L, 0x9.1d536d07538458ap-68L},
        {0x9.837f0518db8a96fp-3L, 0x8.d5a46305c85ededp-68L},
        {0x9.9e0459320b7fa65p-3L, -0xd.e7bc9a65a501a8cp-70L},
        {0x9.b8d39b9d54e5539p-3L, -0xb.aafd0bab86781c2p-68L},
        {0x9.d3ed9a72cffb751p-3L, -0x8.6dacc3ebc5993d4p-69L},
        {0x9.ef5326091a111aep-3L, -0xb.eddc1ec288c045dp-68L},
        {0xa.0b0510fb9714fc2p-3L, 0xc.96e3cf6d87ecd4cp-70L},
        {0xa.27043030c496819p-3L, -0xc.90bf620fe6042b1p-68L},
        {0xa.43515ae09e6809ep-3L, 0xd.1db4831781e1eecp-71L},
        {0xa.5fed6a9b15138eap-3L, 0xe.5ebfb10b88380d9p-70L},
        {0xa.7cd93b4e965356ap-3L, -0xc.2749655f8c11aa2p-68L},
        {0xa.9a15ab4ea7c0ef8p-3L, 0xa.83c49d86a63f4e6p-68L},
        {0xa.b7a39b5a93ed337p-3L, 0xc.b004764eb3c00f3p-68L},
        {0xa.d583eea42a14ac6p-3L, 0x9.3015191eb345d89p-68L},
        {0xa.f3b78ad690a4375p-3L, -0x8.367bf8cd132bf35p-69L},
        {0xb.123f581d2ac259p-3L, -0xf.05f902d25bd44e3p-68L},
        {0xb.311c412a9112489p-3L, 0xf.b3c5371e629467p-69L},
        {0xb.504f333f9de6484p-3L, 0xb.2fb1366ea957d3ep-68L},
        {0xb.6fd91e328d17791p-3L, 0xe.2cbe1bbaa834b3fp-72L},
        {0xb.8fbaf4762fb9ee9p-3L, 0xd.c3cbbc2b35b2d0dp-70L},
        {0xb.aff5ab2133e45fbp-3L, 0xe.9aa33a48b270718p-68L},
        {0xb.d08a39f580c36bfp-3L, -0xa.efdc09325e0a10cp-68L},
        {0xb.f1799b67a731083p-3L, -0xb.f517aa1a07a3d7bp-70L},
        {0xc.12c4cca66709456p-3L, 0xf.88afab34a010f6bp-68L},
        {0xc.346ccda24976407p-3L, 0x8.3b21584a2e0e90ap-69L},
        {0xc.5672a115506daddp-3L, 0xf.8ab432593767cdep-69L},
        {0xc.78d74c8abb9b15dp-3L, -0xf.b17471a24ff6207p-69L},
        {0xc.9b9bd866e2f27a3p-3L, -0xf.e3c0dabf5dd2d04p-68L},
        {0xc.bec14fef2727c5dp-3L, -0xb.6f8370ba1409231p-71L},
        {0xc.e248c151f8480e4p-3L, -0xe.e53e3835069c895p-70L},
        {0xd.06333daef2b2595p-3L, -0xa.4ae8e6a996cabf8p-69L},
        {0xd.2a81d91f12ae45ap-3L, 0x9.12472be1ef20143p-70L},
        {0xd.4f35aabcfedfa1fp-3L, 0xb.243bdff4c4c58b5p-68L},
        {0xd.744fccad69d6af4p-3L, 0xe.69a2ee640b4ff78p-69L},
        {0xd.99d15c278afd7b6p-3L, -0xb.c6109ae0f6a2a2p-74L},
        {0xd.bfbb797daf23755p-3L, 0xf.610356a78a6a991p-69L},
        {0xd.e60f4825e0e9124p-3L, -0x8.be174985ee65e9cp-69L},
        {0xe.0ccdeec2a94e111p-3L, 0xc.b12a091ba667944p-72L},
        {0xe.33f8972be8a5a51p-3L, 0x9.bfe90795980eecfp-71L},
        {0xe.5b906e77c8348a8p-3L, 0xf.2f47a5276dd8765p-70L},
        {0xe.8396a503c4bdc68p-3L, 0xf.22f21a158e18fbcp-68L},
        {0xe.ac0c6e7dd24392fp-3L, -0xb.f4a29323e46ac15p-69L},
        {0xe.d4f301ed9942b84p-3L, 0xc.01a5b6d4c97f624p-68L},
        {0xe.fe4b99bdcdaf5cbp-3L, 0x8.cac39ed291b7226p-68L},
        {0xf.281773c59ffb13ap-3L, -0xb.b3fab19b85c2da7p-70L},
        {0xf.5257d152486cc2cp-3L, 0xf.73a18f5db301f87p-68L},
        {0xf.7d0df730ad13bb9p-3L, -0xb.795b494f8248a8bp-74L},
        {0xf.a83b2db722a033ap-3L, 0xf.84b762862baff99p-68L},
        {0xf.d3e0c0cf486c175p-3L, -0xf.5818b4d9c3e23fap-68L},
    }},
};
// clang-format on

ScaledExp ExpUnrounded(long double x) {
  const ReductionConstants& constants = kReductionConstants;
  // x = n ln2/64 + r: x - n ln2Part[0] is exact (Sterbenz), so is n ln2Part[1].
  const long double n = NearestEven(x * constants.sixtyFourOverLn2);
  const Pair reduced = TwoSum(x - n * constants.ln2Part[0], -(n * constants.ln2Part[1]));
  const Pair r = FastTwoSum(reduced.hi, reduced.lo - n * constants.ln2Part[2]);
  const Pair e = ExpMinusOneNearZero(r);

  const auto whole = static_cast<int>(n);
  const int j = whole & 63;
  const auto& [powerHi, powerLo] = constants.powerOfTwo[static_cast<size_t>(j)];
  const Pair power{powerHi, powerLo};
  // power * (1 + e)
  const Pair product = TwoProduct(power.hi, e.hi);
  const Pair sum = TwoSum(power.hi, product.hi);
  const long double lo = sum.lo + (product.lo + (power.hi * e.lo + (power.lo * e.hi + power.lo)));
  const Pair value = FastTwoSum(sum.hi, lo);
  return {(whole - j) / 64, value.hi, value.lo};
}

std::optional<long double> RoundedIfClear(long double hi, long double lo, long double bound) {
  const X87Bits bits = ToX87Bits(hi);
  const int biased = bits.signExponent & 0x7FFF;
  // Powers of two, and values too near the ends of the range for the sums above, go to MPFR.
  if (bits.significand == kIntegerBit || biased < 64 + 1 || biased == 0x7FFF) return std::nullopt;
  const long double halfUnit = PowerOfTwo(biased - kExponentBias - 64);
  if (std::fabs(lo) + bound < halfUnit) return hi;
  return std::nullopt;
}

std::optional<long double> Exp(long double x) {
  if (!(std::fabs(x) <= kExpLimit)) return std::nullopt;
  const ScaledExp e = ExpUnrounded(x);
  const std::optional<long double> rounded = RoundedIfClear(e.hi, e.lo, kExpRelativeError * e.hi);
  if (!rounded) return std::nullopt;
  return *rounded * PowerOfTwo(e.scale);
}

std::optional<long double> Ln(long double x) {
  if (!(x > 0x1p-15000L && x < 0x1p15000L)) return std::nullopt;
  // ln x = y + ln(x e^-y) = y + ln(1 + w) from the C library's y, a few units in the last place
  // off at most, so that w is tiny.
  const long double y = std::log(x);
  const ScaledExp e = ExpUnrounded(-y);
  const Pair product = TwoProduct(x, e.hi);
  // x e^-y is near 1, so subtracting 1 from its high part is exact.
  const long double scale = PowerOfTwo(e.scale);
  const long double w = (product.hi * scale - 1) + (product.lo + x * e.lo) * scale;
  if (!(std::fabs(w) < 0x1p-40L)) return std::nullopt;
  const Pair sum = FastTwoSum(y, w - w * w / 2);
  return RoundedIfClear(sum.hi, sum.lo, kLnAbsoluteError);
}

}  // namespace rsq::x87_exp_ln
