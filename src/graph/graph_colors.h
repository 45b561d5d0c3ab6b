#pragma once

// The colours of the graph image.

#include "graph/canvas.h"

namespace rsq::graph {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kDarkBlue{0, 0, 139};
inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};

}  // namespace rsq::graph
