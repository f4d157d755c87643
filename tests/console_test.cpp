#include <gtest/gtest.h>
#include "schermo/console.h"
TEST(X, Y) { EXPECT_TRUE(true); }
