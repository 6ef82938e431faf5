#include "ClipEngine.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { ClipEngine e; e.prepare(48000, 512, 2); EXPECT_EQ(e.totalLatency, 107); }
