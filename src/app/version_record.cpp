// The executable's version record. Linux executables have no version resource, so the record
// stands in a section of its own: `readelf -p .rsq_version R-square` shows it.

#include <array>

#include "app/build_info.h"

namespace {

[[gnu::used, gnu::section(".rsq_version")]] constexpr std::array kRecord =
    std::to_array(rsq::app::kVersionRecord);

}  // namespace
