#pragma once

// Writing a file whole or not at all, one unit each (atomic_file_linux.cpp,
// atomic_file_windows.cpp).

#include <QByteArray>
#include <QString>
#include <optional>

namespace rsq::app {

// Writes `bytes` into a new file of a short name beside `path`, flushes it to the disk and renames
// it over `path`. A link at `path` is refused, not followed. On a failure gives the reason, the
// system's where it has one; `path` is then as it was and the new file is gone.
std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace rsq::app
