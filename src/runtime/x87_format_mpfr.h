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
// is the value the x87 unit stores.
class Range {
 public:
  Range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
  }
  ~Range() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

}  // namespace rsq::x87_format
