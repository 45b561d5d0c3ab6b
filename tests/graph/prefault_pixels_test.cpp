#include "graph/prefault_pixels.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace rsq::graph {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 1024;
constexpr long kPages = kWidth * kHeight * 4 / 4096;

// A picture in fresh anonymous memory, none of whose pages is mapped until it is touched. Not in
// huge pages, so that each 4 KB page costs a fault of its own.
class FreshPicture {
 public:
  FreshPicture()
      : memory_(mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
    if (memory_ == MAP_FAILED) return;
    madvise(memory_, kBytes, MADV_NOHUGEPAGE);
    image = QImage(static_cast<uchar*>(memory_), kWidth, kHeight, kWidth * 4, QImage::Format_RGB32);
  }
  ~FreshPicture() {
    if (memory_ != MAP_FAILED) munmap(memory_, kBytes);
  }
  FreshPicture(const FreshPicture&) = delete;
  FreshPicture& operator=(const FreshPicture&) = delete;

  QImage image;

 private:
  static constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;
  void* memory_;
};

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

long FaultsWhilePainting(QImage& image) {
  const long before = MinorFaults();
  std::memset(image.bits(), 0x5a, static_cast<size_t>(image.sizeInBytes()));
  return MinorFaults() - before;
}

TEST(PrefaultPixels, MapsAFreshPictureSoThatPaintingItFaultsNoMore) {
  FreshPicture asked;
  FreshPicture control;
  ASSERT_FALSE(asked.image.isNull());
  ASSERT_FALSE(control.image.isNull());

  ASSERT_TRUE(PrefaultPixels(asked.image));
  const long askedFaults = FaultsWhilePainting(asked.image);
  const long controlFaults = FaultsWhilePainting(control.image);
  // Without it, every page faults as it is first written.
  EXPECT_GE(controlFaults, kPages * 9 / 10);
  // With it, none does; under AddressSanitizer its own records of the memory fault in both,
  // an eighth of the pages.
  EXPECT_LT(askedFaults, controlFaults / 4);
}

TEST(PrefaultPixels, LeavesAFreshPictureZero) {
  FreshPicture picture;
  ASSERT_FALSE(picture.image.isNull());
  ASSERT_TRUE(PrefaultPixels(picture.image));
  const uchar* bits = picture.image.constBits();
  EXPECT_TRUE(
      std::all_of(bits, bits + picture.image.sizeInBytes(), [](uchar b) { return b == 0; }));
}

TEST(PrefaultPixels, AnswersFalseForAPictureWithoutPixels) {
  EXPECT_FALSE(PrefaultPixels(QImage()));
  // Smaller than a page: no page lies wholly inside it.
  EXPECT_FALSE(PrefaultPixels(QImage(4, 4, QImage::Format_RGB32)));
}

}  // namespace
}  // namespace rsq::graph
