#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <utility>

#include "app/atomic_file.h"

namespace rsq::app {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

QString SystemReason() { return qt_error_string(errno); }

// The mode of the file at `name` that is to be replaced, 0 where there is none; a reason where it
// must not be replaced.
std::optional<QString> CheckTarget(int folder, const QByteArray& name, mode_t& mode) {
  struct stat existing = {};
  if (fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    mode = 0;
    if (errno == ENOENT) return std::nullopt;
    return SystemReason();
  }
  // A rename would put the file in the link's place; writing through it, where it points.
  if (S_ISLNK(existing.st_mode)) return QStringLiteral("the name is a link, which is not followed");
  // A file the user may not write is kept, though its folder would allow replacing it.
  if (faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0) return SystemReason();
  mode = existing.st_mode & 07777;
  return std::nullopt;
}

// A new file in `folder` under a name that fits beside any other (`name`); -1 and errno on a
// failure.
int CreateTemporary(int folder, QByteArray& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr quint32 kLetterCount = sizeof kLetters - 1;
  name = QByteArrayLiteral(".graph-XXXXXXXX.tmp");
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (qsizetype i = 7; i < 15; ++i) {
      name[i] = kLetters[QRandomGenerator::system()->bounded(kLetterCount)];
    }
    const int fd = openat(folder, name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* next = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {  // no progress and no reason: a file system that should not do this
      errno = EIO;
      return false;
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  const Descriptor folder(
      open(QFile::encodeName(target.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return SystemReason();
  const QByteArray name = QFile::encodeName(target.fileName());
  mode_t mode = 0;
  if (auto refused = CheckTarget(folder.Get(), name, mode)) return refused;
  QByteArray temporary;
  Descriptor file(CreateTemporary(folder.Get(), temporary));
  if (file.Get() < 0) return SystemReason();
  // The replaced file's permissions; where the system keeps none, the new file's stay.
  if (mode != 0) fchmod(file.Get(), mode);
  // On the disk before the rename, or a crash could leave the name with an empty file.
  if (WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0 && close(file.Release()) == 0 &&
      renameat(folder.Get(), temporary.constData(), folder.Get(), name.constData()) == 0) {
    return std::nullopt;
  }
  const QString reason = SystemReason();
  unlinkat(folder.Get(), temporary.constData(), 0);
  return reason;
}

}  // namespace rsq::app
