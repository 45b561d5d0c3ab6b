#pragma once

// The x87 extended format in MPFR's terms, for the code that computes in it with MPFR.

#include <mpfr.h>

namespace rsq::x87_format {

inline constexpr mpfr_prec_t kPrecision = 64;
// MPFR's exponents are those of 0.1b * 2^e: the largest finite value is just below 2^16384, the
// smallest normal one 2^-16382 = 0.1b * 2^-16381, and the subnormals reach 63 bits below that.
inline constexpr mpfr_exp_t kEmax = 16384;
inline constexpr mpfr_exp_t kEminNormal = -16381;
inline constexpr mpfr_exp_t kEmin = kEminNormal - (kPrecision - 1);

// The x87 exponent range for the duration of one operation; MPFR keeps it per thread. A result
// rounded to nearest within it, then passed through mpfr_subnormalize with its ternary value,
// is the value the x87 unit stores. Where MPFR is loaded at run time, its range functions are
// passed in.
class Range {
 public:
  using GetExponent = mpfr_exp_t (*)();
  using SetExponent = int (*)(mpfr_exp_t);

  Range() : Range(mpfr_get_emin, mpfr_get_emax, mpfr_set_emin, mpfr_set_emax) {}
  Range(GetExponent getEmin, GetExponent getEmax, SetExponent setEmin, SetExponent setEmax)
      : setEmin_(setEmin), setEmax_(setEmax), emin_(getEmin()), emax_(getEmax()) {
    setEmin_(kEmin);
    setEmax_(kEmax);
  }
  ~Range() {
    setEmin_(emin_);
    setEmax_(emax_);
  }
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;

 private:
  SetExponent setEmin_;
  SetExponent setEmax_;
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

}  // namespace rsq::x87_format
