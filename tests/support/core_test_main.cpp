// GoogleTest main for the core tests.
// Every test starts with the separator pinned (pinned_separator.h).

#include <gtest/gtest.h>

#include "support/pinned_separator.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new rsq::testing_support::PinnedSeparator);
  return RUN_ALL_TESTS();
}
