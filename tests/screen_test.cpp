#include "platform/screen.h"

#include <gtest/gtest.h>
TEST(Screen, Opens) {
  slots::Screen s;
  EXPECT_EQ(s.width(), 640);
}
