#include <gtest/gtest.h>
#include "platform/screen.h"
TEST(Screen, Opens) { slots::Screen s; EXPECT_EQ(s.width(), 640); }
