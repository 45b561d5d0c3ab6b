// The texts the user reads (the grid's limits, the graph's y labels) and the graph's files are the
// same whatever the C library's locale is: with the program's separator a comma, under the C locale
// and under a decimal-comma locale (LC_ALL de_DE, as Qt sets it from the environment at start).

#include <gtest/gtest.h>
#include <locale.h>

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/graph_description.h"
#include "graph/graphs.h"
#include "image/graph_files.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "stats/confidence_levels.h"
#include "support/belts.h"
#include "support/build_folders.h"
#include "support/null_canvas.h"

namespace rsq::graph {
namespace {

// Keeps the texts the graph writes; the pixels are another test's business.
class TextCanvas : public testing_support::NullCanvas {
 public:
  std::vector<std::string> texts;

  void WriteText(int, int, std::string_view text) override { texts.emplace_back(text); }
};

// Every limit text and graph text of a table of inputs across the accepted range, separator ','.
std::vector<std::string> TextsOfManyBelts() {
  std::vector<std::string> texts;
  const int counts[] = {5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 75, 100, 1000, 100000};
  for (int step = 1; step <= 199; ++step) {
    for (int numberOfData : counts) {
      DecimalSeparator comma(',');
      const Belt belt = testing_support::ComputedBelt(step * 0.005, numberOfData);
      for (int i = 1; i <= kLevelCount; ++i) {
        texts.push_back(FormatLimit(belt.BeltTable.LowerRSquare[i], comma.Mark()));
        texts.push_back(FormatLimit(belt.BeltTable.UpperRSquare[i], comma.Mark()));
      }
      TextCanvas canvas;
      // The labels keep their full stop; reading them back switches the separator, so each
      // belt starts from ',' again.
      DrawBeltGraph(canvas, belt, testing_support::LevelLabel, comma);
      texts.insert(texts.end(), canvas.texts.begin(), canvas.texts.end());
    }
  }
  return texts;
}

// The C library's whole locale for the length of a test: the first of the names it knows (glibc
// and Windows name German differently).
class CLibraryLocale {
 public:
  CLibraryLocale(std::initializer_list<const char*> names) : saved_(setlocale(LC_ALL, nullptr)) {
    qputenv("LOCPATH", QByteArray(rsq::test::TestLocaleFolder()));
    for (const char* name : names) {
      active_ = setlocale(LC_ALL, name) != nullptr;
      if (active_) break;
    }
  }
  ~CLibraryLocale() { setlocale(LC_ALL, saved_.c_str()); }
  CLibraryLocale(const CLibraryLocale&) = delete;
  CLibraryLocale& operator=(const CLibraryLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(CommaLocale, TextsAreTheSameAsUnderTheCLocale) {
  std::vector<std::string> inC;
  {
    CLibraryLocale c({"C"});
    inC = TextsOfManyBelts();
  }
  std::vector<std::string> inGerman;
  {
    CLibraryLocale german({"de_DE.UTF-8", "de-DE", "German_Germany.1252"});
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is not built in " << rsq::test::TestLocaleFolder();
    ASSERT_EQ(localeconv()->decimal_point, std::string(","));
    inGerman = TextsOfManyBelts();
  }
  ASSERT_EQ(inC.size(), inGerman.size());
  size_t differing = 0;
  for (size_t k = 0; k < inC.size(); ++k) {
    if (inC[k] == inGerman[k]) continue;
    if (++differing <= 5) ADD_FAILURE() << "'" << inGerman[k] << "' for '" << inC[k] << "'";
  }
  std::printf("%zu of %zu texts differ from the C locale's\n", differing, inC.size());
  EXPECT_EQ(differing, 0u);
  // The table reaches the labels' ties that a decimal-comma printf would garble.
  EXPECT_NE(std::find(inC.begin(), inC.end(), "0,72"), inC.end());
}

// The graph's files, whose numbers other programs read, are the same byte for byte.
TEST(CommaLocale, GraphFilesAreTheSameAsUnderTheCLocale) {
  const auto files = [] {
    const image::Drawing belt = [](Canvas& canvas) {
      DecimalSeparator comma(',');
      DrawBeltGraph(canvas, testing_support::ComputedBelt(0.9, 10), testing_support::LevelLabel,
                    comma);
    };
    const GraphDescription description{"Belt of 0,9.", "Limits 0,839."};
    return std::pair{image::SvgFile(belt, description), image::PdfFile(belt, description)};
  };
  std::pair<QByteArray, QByteArray> inC;
  {
    CLibraryLocale c({"C"});
    inC = files();
  }
  CLibraryLocale german({"de_DE.UTF-8", "de-DE", "German_Germany.1252"});
  ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is not built in " << rsq::test::TestLocaleFolder();
  const auto inGerman = files();
  EXPECT_EQ(inGerman.first, inC.first) << "SVG";
  EXPECT_EQ(inGerman.second, inC.second) << "PDF";
  EXPECT_TRUE(inGerman.second.contains("/MediaBox [0 0 288.75 264.75]"));
}

}  // namespace
}  // namespace rsq::graph
