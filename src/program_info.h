#pragma once

// Facts about the program that more than one window shows.

#include <string_view>

namespace rsq {

// The address of the program's web page.
inline constexpr std::string_view kProgramWebAddress = "https://rsquare-calculator.example.org";

// The address users write to about the program.
inline constexpr std::string_view kProgramContactAddress = "info@rsquare-calculator.example.org";

}  // namespace rsq
