#pragma once

// What the system's font engine is told before the graph's first font is made: one unit per
// system (font_engine_linux.cpp, font_engine_windows.cpp). Cheap to call again.

namespace rsq::image {

void PrepareFontEngine();

}  // namespace rsq::image
