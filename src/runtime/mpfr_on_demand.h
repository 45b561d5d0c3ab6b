#pragma once

// MPFR for the x87 backend, loaded the first time a result needs it rather than with the
// program. The double-extended evaluation decides all but about one exp or ln in ten thousand;
// loading MPFR and GMP at start cost more than a millisecond of every start, before the first
// window, which never needs them.

#include <mpfr.h>

namespace rsq::mpfr_on_demand {

struct Functions {
  decltype(&mpfr_init2) init2;
  decltype(&mpfr_clear) clear;
  decltype(&mpfr_set_ld) set_ld;
  decltype(&mpfr_get_ld) get_ld;
  decltype(&mpfr_subnormalize) subnormalize;
  decltype(&mpfr_exp) exp;
  decltype(&mpfr_log) log;
  decltype(&mpfr_get_emin) get_emin;
  decltype(&mpfr_get_emax) get_emax;
  decltype(&mpfr_set_emin) set_emin;
  decltype(&mpfr_set_emax) set_emax;
};

// MPFR's functions, loaded on the first call. Without MPFR a result that needs it cannot be
// given: the program says so on standard error and ends, as the system's loader would have
// ended it at start.
const Functions& Mpfr();

}  // namespace rsq::mpfr_on_demand
