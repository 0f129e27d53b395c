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
    report(kReportSuccess, "nuvmarks", c.message.c_str(),
           c.path != nullptr ? c.path->c_str() : nullptr);
    ASSERT_EQ(1u, fake_messages_utf8().size()) << c.in;
    EXPECT_EQ("nuvmarks", fake_messages_utf8()[0].first) << c.in;
    EXPECT_EQ(c.want.size(), fake_messages_utf8()[0].second.size()) << c.in;
    EXPECT_TRUE(c.want == fake_messages_utf8()[0].second) << c.in;
  }
}

// The icon follows the kind; the system's text for a code ends the box on a
// line of its own, never read as a format, and no code adds nothing.
TEST(Report, KindGivesTheIconAndTheSystemsTextEndsAFailure) {
  static const struct {
    const char* in;
    ReportKind kind;
    int error;
    MessageIcon icon;
    const char* want;  // UTF-8
  } cases[] = {
      {"a success", kReportSuccess, 0, kIconInformation,
       "/a/b.conf\xe3\x82\x92\xe9\x96\x8b"
       "\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"},
      {"a failure without a cause", kReportFailure, 0, kIconWarning,
       "/a/b.conf\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"},
      {"access denied", kReportFailure, 13, kIconWarning,
       "/a/b.conf\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"
       "\nPermission denied"},
      {"a full disk", kReportFailure, 28, kIconWarning,
       "/a/b.conf\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"
       "\nNo space left on device"},
  };
  for (const auto& c : cases) {
    fake_reset();
    // を開けません without its line break, so that the path runs into it.
    report(c.kind, "nuvprep", "%s\x82\xf0\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1", "/a/b.conf",
           c.error);
    ASSERT_EQ(1u, fake_messages_utf8().size()) << c.in;
    EXPECT_EQ(c.want, fake_messages_utf8()[0].second) << c.in;
    ASSERT_EQ(1u, fake_icons().size()) << c.in;
    EXPECT_EQ(c.icon, fake_icons()[0]) << c.in;
  }
}

TEST(Report, FailureCarriesItsPathAndSystemError) {
  fake_reset();
  StepFailure failure;
  fail_step(&failure, kMsgCannotWrite, "nuvconfs/menu.conf", 28);
  report_failure("nuvprep", failure);
  ASSERT_EQ(1u, fake_messages_utf8().size());
  EXPECT_EQ(
      "nuvconfs/menu.conf\n\xe3\x81\xab\xe6\x9b\xb8\xe3\x81\x8d\xe8\xbe\xbc\xe3\x82\x81"
      "\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\nNo space left on device",
      fake_messages_utf8()[0].second);
  EXPECT_EQ(std::vector<MessageIcon>{kIconWarning}, fake_icons());
}

TEST(Report, WithNumbersPutsEachNumberInPlaceOfItsSlot) {
  EXPECT_EQ("a 12 b", with_numbers("a %d b", {12}));
  EXPECT_EQ("no slot", with_numbers("no slot", {3}));
  EXPECT_EQ("0 %s", with_numbers("%d %s", {0}));
  EXPECT_EQ("1 and 2, %d", with_numbers("%d and %d, %d", {1, 2}));
}

}  // namespace
