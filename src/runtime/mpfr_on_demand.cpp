/*
 * Resolves MPFR's entry points by name into one table of function pointers; a failed step ends the
 * process, so callers need no null checks.
 */
#include "runtime/mpfr_on_demand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace rsq::mpfr_on_demand {

namespace {

[[noreturn]] void EndWithoutMpfr(const char* what) {
  std::fprintf(stderr, "R-square calculator: cannot load %s (GNU MPFR): %s\n",
               RSQ_MPFR_LIBRARY_NAME, what != nullptr ? what : "unknown error");
  std::fflush(stderr);
  // Skips atexit handlers and static destructors.
  std::_Exit(EXIT_FAILURE);
}

// The field's type sets the cast, so the compiler cannot notice a name paired with the wrong
// field.
template <typename Function>
void Load(void* library, const char* name, Function& function) {
  void* const address = dlsym(library, name);
  if (address == nullptr) EndWithoutMpfr(dlerror());
  function = reinterpret_cast<Function>(address);
}

Functions LoadMpfr() {
  // RTLD_NOW makes unresolved functions fail here, not in the middle of a calculation.
  void* const library = dlopen(RSQ_MPFR_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) EndWithoutMpfr(dlerror());
  Functions mpfr{};
  Load(library, "mpfr_init2", mpfr.init2);
  Load(library, "mpfr_clear", mpfr.clear);
  Load(library, "mpfr_set_ld", mpfr.set_ld);
  Load(library, "mpfr_get_ld", mpfr.get_ld);
  Load(library, "mpfr_subnormalize", mpfr.subnormalize);
  Load(library, "mpfr_exp", mpfr.exp);
  Load(library, "mpfr_log", mpfr.log);
  Load(library, "mpfr_get_emin", mpfr.get_emin);
  Load(library, "mpfr_get_emax", mpfr.get_emax);
  Load(library, "mpfr_set_emin", mpfr.set_emin);
  Load(library, "mpfr_set_emax", mpfr.set_emax);
  // Stays loaded for the life of the program.
  return mpfr;
}

}  // namespace

const Functions& Mpfr() {
  // Initialised once, even when threads make the first call together.
  static const Functions mpfr = LoadMpfr();
  return mpfr;
}

}  // namespace rsq::mpfr_on_demand
