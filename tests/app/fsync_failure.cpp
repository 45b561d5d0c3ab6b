// Preloaded by app.graph_save_fsync: while RSQ_FAIL_FSYNC is EIO, every flush of a file to the
// disk fails, as on a disk that reports a write error; otherwise the C library's runs.

#include <dlfcn.h>
#include <errno.h>

#include <cstdlib>
#include <cstring>

namespace {

bool Failing() {
  const char* failure = std::getenv("RSQ_FAIL_FSYNC");
  return failure != nullptr && std::strcmp(failure, "EIO") == 0;
}

int Flush(const char* name, int fd) {
  if (Failing()) {
    errno = EIO;
    return -1;
  }
  using Call = int (*)(int);
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name))(fd);
}

}  // namespace

extern "C" int fsync(int fd) { return Flush("fsync", fd); }
extern "C" int fdatasync(int fd) { return Flush("fdatasync", fd); }
