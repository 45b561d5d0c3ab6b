// Runs the x87 and the MPFR backend side by side on the same inputs and fails on the first
// input whose texts, scale or picture differ. Inputs: the worked examples, the R-square limits
// and their neighbours, inputs searched next to every place where a shown digit or a pixel
// flips (limits at a .xxx5 tie, hundredfold 99 % limits at a whole number), and random inputs.
//
//   backend_diff [--random N] [--seed S] [--tie-step K]

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "x87/belt_side.h"

namespace backend_diff {
namespace {

constexpr double kLowestAccepted = 0.001;  // refused up to and including
constexpr double kHighestAccepted = 0.998;
constexpr int32_t kMaxData = 2147483647;

struct Tally {
  long inputs = 0;
  long accepted = 0;
  long differences = 0;
};

// The exact decimal expansion of a double in (0, 1): the text converts back to it bit for bit.
std::string ExactText(double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.70f", value);
  return buffer;
}

void Compare(const std::string& rSquareText, int32_t numberOfData, Tally& tally) {
  const std::string x87 = rsq_x87::belt_side::Run(rSquareText, numberOfData);
  const std::string mpfr = rsq::belt_side::Run(rSquareText, numberOfData);
  ++tally.inputs;
  if (x87.find("YMax") != std::string::npos) ++tally.accepted;
  if (x87 != mpfr) {
    if (++tally.differences <= 5) {
      std::printf("DIFFERENCE for R-square '%s', %d data\n--- x87\n%s\n--- mpfr\n%s\n",
                  rSquareText.c_str(), numberOfData, x87.c_str(), mpfr.c_str());
    }
  }
}

double Neighbour(double value, int steps) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(value) + static_cast<uint64_t>(steps));
}

void WorkedExamplesAndLimits(Tally& tally) {
  const struct {
    const char* rSquare;
    int32_t data;
  } examples[] = {{"0.9", 10}, {"0.01", 10}, {"0.998", 5}, {"0.5", 20}, {"0.5", 30}};
  for (const auto& example : examples) Compare(example.rSquare, example.data, tally);

  const int32_t counts[] = {4, 5, 6, 7, 10, 100, 1000000, kMaxData};
  const char* texts[] = {"0.998", "0.9981", "0.99800000000000000001",
                         "0.001", "0.0011", "0.00100000000000000001",
                         "1e-3",  "99.8e-2"};
  for (int32_t n : counts) {
    for (const char* text : texts) Compare(text, n, tally);
    for (double limit : {kLowestAccepted, kHighestAccepted}) {
      for (int step = -3; step <= 3; ++step) Compare(ExactText(Neighbour(limit, step)), n, tally);
    }
  }
}

// The smallest accepted R-square whose limit `which` reaches `target` (limits rise with
// R-square), or 0 when the target lies outside what the accepted inputs give.
double Crossing(int32_t n, size_t which, double target) {
  auto limitAt = [&](uint64_t bits) {
    return rsq_x87::belt_side::Compute(std::bit_cast<double>(bits), n).values[which];
  };
  uint64_t low = std::bit_cast<uint64_t>(Neighbour(kLowestAccepted, 1));
  uint64_t high = std::bit_cast<uint64_t>(kHighestAccepted);
  if (limitAt(low) >= target || limitAt(high) < target) return 0;
  while (high - low > 1) {
    const uint64_t middle = low + (high - low) / 2;
    (limitAt(middle) >= target ? high : low) = middle;
  }
  return std::bit_cast<double>(high);
}

// Inputs on both sides of each crossing of a shown-digit tie or a whole hundredth.
void BoundaryStress(int tieStep, Tally& tally) {
  const int32_t counts[] = {5, 6, 7, 8, 10, 12, 15, 20, 30, 50, 100, 1000, 100000, kMaxData};
  long searched = 0;
  for (int32_t n : counts) {
    for (size_t which = 0; which < 14; ++which) {
      std::vector<double> targets;
      for (int k = static_cast<int>(which % 7); k < 1000; k += tieStep)
        targets.push_back((k + 0.5) / 1000);
      // YMax and YMin flip where the hundredfold 99 % limits pass a whole number.
      if (which == 10 || which == 11) {
        for (int k = 0; k <= 100; k += 1 + tieStep / 8) targets.push_back(k / 100.0);
      }
      for (double target : targets) {
        const double crossing = Crossing(n, which, target);
        if (crossing == 0) continue;
        ++searched;
        for (int step = -2; step <= 2; ++step) {
          Compare(ExactText(Neighbour(crossing, step)), n, tally);
        }
      }
    }
  }
  std::printf("boundary crossings searched: %ld\n", searched);
}

// Typed texts of 1 to 6 decimals and random doubles, over the accepted range and a little
// beyond; numbers of data mostly small, some up to the 32-bit limit.
void RandomInputs(long count, uint64_t seed, Tally& tally) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  char text[96];
  for (long k = 0; k < count; ++k) {
    const double r = unit(random);
    const int kind = static_cast<int>(random() % 4);
    if (kind == 3) {
      std::snprintf(text, sizeof text, "%.17g", r);
    } else {
      const int decimals = 1 + static_cast<int>(random() % 6);
      std::snprintf(text, sizeof text, "%.*f", decimals, r);
    }
    const double spread = unit(random);
    int32_t n = 5;
    if (spread < 0.6) {
      n = 5 + static_cast<int32_t>(random() % 60);
    } else if (spread < 0.97) {
      n = static_cast<int32_t>(std::exp(unit(random) * std::log(1e7)));
    } else {
      n = static_cast<int32_t>(random() % static_cast<uint64_t>(kMaxData));
    }
    Compare(text, n, tally);
  }
}

}  // namespace
}  // namespace backend_diff

int main(int argc, char** argv) {
  long randomCount = 20000;
  uint64_t seed = 20261216;
  int tieStep = 37;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--random") == 0) randomCount = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--tie-step") == 0) tieStep = std::atoi(argv[i + 1]);
  }
  using namespace backend_diff;
  Tally fixed;
  WorkedExamplesAndLimits(fixed);
  BoundaryStress(tieStep, fixed);
  Tally random;
  RandomInputs(randomCount, seed, random);
  std::printf(
      "worked examples, limits and boundaries: %ld inputs (%ld accepted), %ld differences\n",
      fixed.inputs, fixed.accepted, fixed.differences);
  std::printf("random: %ld inputs (%ld accepted), %ld differences\n", random.inputs,
              random.accepted, random.differences);
  return fixed.differences + random.differences == 0 ? 0 : 1;
}
