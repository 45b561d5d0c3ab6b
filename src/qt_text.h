#pragma once

// Our texts are UTF-8 in std::string; Qt's are QString. For the graph and the windows alike.

#include <QString>
#include <string_view>

namespace rsq {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace rsq
