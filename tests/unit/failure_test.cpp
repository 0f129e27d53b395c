// The failure a step hands back: its message and path, kept whole.
#include "failure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Failure, FailStepKeepsMessageAndPath) {
  StepFailure failure;
  EXPECT_EQ(0, fail_step(&failure, "%s\n!", "nuvconfs/menu.user"));
  EXPECT_STREQ("%s\n!", failure.format);
  EXPECT_EQ("nuvconfs/menu.user", failure.path);
  // The export and the conversion name paths of any length: never cut.
  std::string long_path = "/" + std::string(2000, 'p') + "/bookmark.html";
  EXPECT_EQ(0, fail_step(&failure, "%s", long_path.c_str()));
  EXPECT_EQ(long_path, failure.path);
}

}  // namespace
