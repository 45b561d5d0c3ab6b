#include "graph/prefault_pixels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace rsq::graph {

bool PrefaultPixels(const QImage& image) {
#ifdef MADV_POPULATE_WRITE
  if (image.isNull()) return false;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(image.constBits());
  const uintptr_t first = (start + page - 1) / page * page;
  const uintptr_t end = (start + static_cast<uintptr_t>(image.sizeInBytes())) / page * page;
  if (end <= first) return false;
  // Writing faults a page in for writing; so does this, and it changes no byte.
  return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
  static_cast<void>(image);
  return false;
#endif
}

}  // namespace rsq::graph
