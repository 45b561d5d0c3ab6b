#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <string>

#include "app/atomic_file.h"

namespace rsq::app {
namespace {

QString SystemReason(DWORD error) { return qt_error_string(static_cast<int>(error)); }

// The absolute path in the form that lifts the limit of MAX_PATH characters.
std::wstring LongPath(const QString& path) {
  const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  if (native.startsWith(QLatin1String("\\\\"))) {
    return (QStringLiteral("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
  }
  return (QStringLiteral("\\\\?\\") + native).toStdWString();
}

// A reason where the file at `target` must not be replaced.
std::optional<QString> CheckTarget(const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return SystemReason(error);
  }
  // A rename would put the file in the link's place; writing through it, where it points.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return QStringLiteral("the name is a link, which is not followed");
  }
  return std::nullopt;
}

// A new file in `folder` under a name that fits beside any other (`name`); INVALID_HANDLE_VALUE
// and the last error set on a failure.
HANDLE CreateTemporary(const QString& folder, std::wstring& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr quint32 kLetterCount = sizeof kLetters - 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString leaf = QStringLiteral(".graph-XXXXXXXX.tmp");
    for (qsizetype i = 7; i < 15; ++i) {
      leaf[i] = QLatin1Char(kLetters[QRandomGenerator::system()->bounded(kLetterCount)]);
    }
    name = LongPath(folder + QLatin1Char('/') + leaf);
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const QByteArray& bytes) {
  const char* next = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, next, chunk, &written, nullptr)) return false;
    if (written == 0) {  // no progress and no reason: a file system that should not do this
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    next += written;
    left -= written;
  }
  return true;
}

// Writes, flushes to the disk and closes the file: the last error on a failure, else 0.
DWORD WriteAndClose(HANDLE file, const QByteArray& bytes) {
  DWORD error = WriteAll(file, bytes) && FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  return error;
}

}  // namespace

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const std::wstring target = LongPath(path);
  if (auto refused = CheckTarget(target)) return refused;
  std::wstring temporary;
  const HANDLE file = CreateTemporary(QFileInfo(path).absolutePath(), temporary);
  if (file == INVALID_HANDLE_VALUE) return SystemReason(GetLastError());
  // On the disk before the rename, or a crash could leave the name with an empty file.
  DWORD error = WriteAndClose(file, bytes);
  if (error == ERROR_SUCCESS && !MoveFileExW(temporary.c_str(), target.c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error == ERROR_SUCCESS) return std::nullopt;
  DeleteFileW(temporary.c_str());
  return SystemReason(error);
}

}  // namespace rsq::app
