#include "running/leg_run.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(LegRun, Placeholder) {
    EXPECT_TRUE(true);
}

}  // namespace
}  // namespace scenario
