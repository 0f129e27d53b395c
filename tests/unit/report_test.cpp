// report: the Shift-JIS message with the UTF-8 path in its "%s", shown whole
// in one message box whatever its length.
#include "report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_platform.h"
#include "messages.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Messages;

std::string repeated(const std::string& piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

// 表 and ソ end in 0x5C in Shift-JIS (95 5C, 83 5C), the byte of "\": a cut
// or a scan that took them for single bytes would split them or the path.
const std::string kHyoSoSjis = "\x95\x5c\x83\x5c";
const std::string kHyoSoUtf8 = "\xe8\xa1\xa8\xe3\x82\xbd";
// を開けません, UTF-8.
const char kCannotOpenTail[] =
    "\n\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93";

TEST(Report, LongMessagesAndPathsReachTheBoxWholeAndUnsplit) {
  // Thousands of bytes: far more than any fixed buffer of the tools held.
  const std::string long_path = "/home/" + repeated(kHyoSoUtf8 + "/", 1000) + "bookmark.html";
  const std::string long_sjis = repeated(kHyoSoSjis, 2000);
  const std::string long_utf8 = repeated(kHyoSoUtf8, 2000);
  static const struct {
    const char* in;
    std::string message;  // Shift-JIS
    const std::string* path;
    std::string want;  // the box's text, UTF-8
  } cases[] = {
      {"a path of 7000 bytes in the message's %s", kMsgCannotOpen, &long_path,
       long_path + kCannotOpenTail},
      {"8000 bytes of message, no path", long_sjis, nullptr, long_utf8},
      {"8000 bytes of message around the path", long_sjis + "%s" + long_sjis, &long_path,
       long_utf8 + long_path + long_utf8},
      // Without a path the message is not formatted at all.
      {"%s and no path", long_sjis + "%s", nullptr, long_utf8 + "%s"},
  };
  for (const auto& c : cases) {
    fake_reset();
    report("nuvmarks", c.message.c_str(), c.path != nullptr ? c.path->c_str() : nullptr);
    ASSERT_EQ(1u, fake_messages_utf8().size()) << c.in;
    EXPECT_EQ("nuvmarks", fake_messages_utf8()[0].first) << c.in;
    EXPECT_EQ(c.want.size(), fake_messages_utf8()[0].second.size()) << c.in;
    EXPECT_TRUE(c.want == fake_messages_utf8()[0].second) << c.in;
  }
}

}  // namespace
