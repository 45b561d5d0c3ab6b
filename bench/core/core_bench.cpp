// One whole computation of the belt (PrepareBelt, seven ComputeLevel, fourteen FormatLimit)
// beside its floor, fourteen plain snprintf("%8.3f") of the same doubles; and StringToFloat.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "stats/confidence_levels.h"
#include "stats/number_entry.h"
#include "support/belts.h"

namespace {

// The belt and the cells live outside the loop, so each pass prepares and fills the same objects
// again, and setting up the inputs is not timed.
void BM_WholeComputation(benchmark::State& state) {
  rsq::Belt belt = rsq::testing_support::BeltInputs(0.9, 10);
  std::array<std::string, 2 * rsq::kLevelCount> cells;
  for (auto _ : state) {
    rsq::PrepareBelt(belt);
    for (int i = 1; i <= rsq::kLevelCount; ++i) {
      rsq::ComputeLevel(belt, i);
      // Levels count from 1 and cells from 0, so level i fills cells 2i - 2 and 2i - 1: level 1
      // gives cells 0 and 1, level 7 gives 12 and 13.
      cells[static_cast<size_t>(2 * i - 2)] = rsq::FormatLimit(belt.BeltTable.LowerRSquare[i], '.');
      cells[static_cast<size_t>(2 * i - 1)] = rsq::FormatLimit(belt.BeltTable.UpperRSquare[i], '.');
    }
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_WholeComputation);

void BM_FourteenSnprintf(benchmark::State& state) {
  const rsq::Belt belt = rsq::testing_support::ComputedBelt(0.9, 10);
  std::array<double, 2 * rsq::kLevelCount> limits{};
  for (int i = 1; i <= rsq::kLevelCount; ++i) {
    limits[static_cast<size_t>(2 * i - 2)] = belt.BeltTable.LowerRSquare[i];
    limits[static_cast<size_t>(2 * i - 1)] = belt.BeltTable.UpperRSquare[i];
  }
  std::array<std::array<char, 16>, 2 * rsq::kLevelCount> cells{};
  for (auto _ : state) {
    for (size_t k = 0; k < limits.size(); ++k) {
      // Makes the compiler treat the limit as possibly changed, so it cannot reuse a text
      // formatted in an earlier pass.
      benchmark::DoNotOptimize(limits[k]);
      std::snprintf(cells[k].data(), cells[k].size(), "%8.3f", limits[k]);
    }
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_FourteenSnprintf);

void BM_StringToFloat(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  const std::array<const char*, 4> texts = {"0.9", "  0.998 ", "97.5", "1.25e-1"};
  size_t k = 0;
  for (auto _ : state) {
    // The index cycles through the texts, so the reported time is an average over the four and not
    // the cost of any one.
    benchmark::DoNotOptimize(rsq::StringToFloat(texts[k++ % texts.size()], point));
  }
}
BENCHMARK(BM_StringToFloat);

// The comma-to-point fallback: the first attempt fails, the second converts.
void BM_StringToFloatFallback(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the loop so that each pass starts from a comma, whatever the conversion before
    // it left behind; its construction is therefore timed too.
    rsq::DecimalSeparator comma(',');
    benchmark::DoNotOptimize(rsq::StringToFloat("97.5", comma));
  }
}
BENCHMARK(BM_StringToFloatFallback);

}  // namespace

BENCHMARK_MAIN();
