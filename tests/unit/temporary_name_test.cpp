// The names of outputs' new files: made, and told apart from every other name.
#include "temporary_name.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(TemporaryName, IsTheOutputsNameWithProcessAndCount) {
  EXPECT_EQ("dir/menu.conf.4242-3.tmp", temporary_name("dir/menu.conf", 4242, 3));
  EXPECT_EQ("NUV.lnk.1-1.tmp", temporary_name("NUV.lnk", 1, 1));
}

TEST(TemporaryName, RecognisesExactlyTheNamesItMakes) {
  static const struct {
    const char* in;
    unsigned long want;  // the process, or 0 for a name that is no temporary name
  } cases[] = {
      {"out.txt.4242-1.tmp", 4242},
      {"out.txt.1-4294967295.tmp", 1},
      {"out.txt.2147483647-12.tmp", 2147483647},
      {"out.txt.2147483648-1.tmp", 0},  // above the largest process
      {"out.txt.99999999999999999999-1.tmp", 0},
      {"out.txt.1-4294967296.tmp", 0},  // a count that no unsigned holds
      {"out.txt.04242-1.tmp", 0},       // leading zeros are never written
      {"out.txt.4242-01.tmp", 0},
      {"out.txt.0-1.tmp", 0},
      {"out.txt.4242-0.tmp", 0},
      {"out.txt.+4242-1.tmp", 0},
      {"out.txt.-4242-1.tmp", 0},
      {"out.txt.4242-1.tmp.bak", 0},
      {"out.txt.4242-1.TMP", 0},
      {"out.txt.4242-1.tmpx", 0},
      {"out.txt.4242-1-1.tmp", 0},
      {"out.txt.4242.tmp", 0},
      {"out.txt.4242-.tmp", 0},
      {"out.txt.-1.tmp", 0},
      {"out.txt.4242-x.tmp", 0},
      {"out.txt.4242 -1.tmp", 0},
      {"out.txt4242-1.tmp", 0},
      {"xout.txt.4242-1.tmp", 0},
      {"OUT.TXT.4242-1.tmp", 0},
      {"out.txt.a.4242-1.tmp", 0},
      {"out.tx.4242-1.tmp", 0},
      {"out.txt", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    unsigned long process = 0;
    int found = temporary_of(c.in, "out.txt", strlen("out.txt"), 2147483647UL, &process);
    EXPECT_EQ(c.want != 0, found == 1) << c.in;
    EXPECT_EQ(c.want, found ? process : 0) << c.in;
  }
}

}  // namespace
