#pragma once

// The face the page draws the graph's texts with: the desktop's face for Arial (Liberation
// Sans), cut down to the characters a graph can show, built into the module.

#include <cstdint>
#include <span>

namespace rsq::web {

std::span<const uint8_t> GraphFace();

}  // namespace rsq::web
