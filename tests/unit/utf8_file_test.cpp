// Tests of the UTF-8 decoding and of the conversion mode's files and reports.
#include "utf8_file.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "chromium_bookmarks.h"
#include "chromium_cases.h"
#include "fake_platform.h"
#include "messages.h"
#include "temp_dir.h"

namespace {

// A literal with its length, zero bytes included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

std::string with_path(const char* format, const std::string& path) {
  char text[1024];
  snprintf(text, sizeof text, format, path.c_str());
  return text;
}

TEST(Utf8File, DecodeTakesTheLengthFromTheFirstByte) {
  static const struct {
    std::string in;
    unsigned value;
    size_t length;
  } cases[] = {
      {BYTES("A"), 'A', 1},
      {BYTES("\x80"), 0x80, 1},  // a stray continuation byte stands for itself
      {BYTES("\xbf"
             "A"),
       0xBF, 1},
      {BYTES("\xc3\xa9"), 0xE9, 2},
      {BYTES("\xc0\x80"), 0, 2},     // overlong zero
      {BYTES("\xc1\x41"), 0x41, 2},  // following bytes are not checked
      {BYTES("\xc1\x00"), 0x40, 2},
      {BYTES("\xe3\x81\x82"), 0x3042, 3},
      {BYTES("\xef\xbb\xbf"), 0xFEFF, 3},
      {BYTES("\xf0\x9f\x98\x80"), '?', 4},
      {BYTES("\xf8\x88\x80\x80\x80"), '?', 5},
      {BYTES("\xfc\x84\x80\x80\x80\x80"), '?', 6},
      {BYTES("\xe3\x81"), '?', 2},  // cut short by the end of the data
      {BYTES("\xc3"), '?', 1},
      {BYTES("\xf0\x9f\x98"), '?', 3},
      {BYTES(""), 0, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const unsigned char* at = (const unsigned char*)cases[i].in.data();
    unsigned short value = 0x1234;
    size_t length = decode_utf8_char(at, at + cases[i].in.size(), &value);
    EXPECT_EQ(cases[i].value, value) << cases[i].in;
    EXPECT_EQ(cases[i].length, length) << cases[i].in;
  }
}

TEST(Utf8File, WideTextStopsAtZeroAndAtTheCapacity) {
  std::string text = BYTES(
      "a\xe3\x81\x82\xf0\x9f\x98\x80"
      "b\0c");
  const unsigned char* at = (const unsigned char*)text.data();
  const unsigned char* end = at + text.size();
  EXPECT_EQ(4u, utf8_to_wide(nullptr, at, end, 0));
  unsigned short wide[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(4u, utf8_to_wide(wide, at, end, 4));
  const unsigned short want[6] = {'a', 0x3042, '?', 'b', 0, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(want[i], wide[i]) << i;
  unsigned short small[3] = {9, 9, 9};
  EXPECT_EQ(4u, utf8_to_wide(small, at, end, 2));
  EXPECT_EQ('a', small[0]);
  EXPECT_EQ(0x3042, small[1]);
  EXPECT_EQ(0, small[2]);
}

class Utf8Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_reset();
    source_ = temp_.path() + "/in.txt";
    output_ = temp_.path() + "/bookmark.html";
  }

  // Converts and returns the one message shown, or "<none>"/"<several>".
  std::string convert_and_message() {
    convert_utf8_file(source_.c_str(), output_.c_str());
    const auto& messages = fake_messages();
    if (messages.size() != 1) return messages.empty() ? "<none>" : "<several>";
    EXPECT_EQ("nuvmarks", messages[0].first);
    return messages[0].second;
  }

  ScopedTempDir temp_;
  std::string source_;
  std::string output_;
};

TEST_F(Utf8Conversion, ConvertsEveryByteToTheAnsiCodePage) {
  static const struct {
    std::string in;
    std::string want;
  } cases[] = {
      {BYTES("<a href=\"x\">A</a>\r\nline 2\r\n"), BYTES("<a href=\"x\">A</a>\r\nline 2\r\n")},
      {BYTES("\xe3\x81\x82"), BYTES("\x82\xa0")},
      {BYTES(""), BYTES("")},
      {BYTES("a\xf0\x9f\x98\x80"
             "b"),
       BYTES("a?b")},
      {BYTES("a\0b"), BYTES("a")},
      {BYTES("\xc1\x00"
             "b"),
       BYTES("@b")},  // a zero taken into a character
      {BYTES("a\xc0\x80"
             "b"),
       BYTES("a")},
      {BYTES("\xef\xbb\xbf"
             "a"),
       BYTES("?a")},  // U+FEFF has no CP932 form
      // Shift-JIS read as UTF-8: 0xE0 takes two bytes along, 0xF0 up makes
      // one "?" with the bytes after it, 0x80-0xBF stand for themselves.
      {BYTES("\xe0\x40"
             "Az"),
       BYTES("\x01z")},
      {BYTES("\xfc\x40"
             "ABCDz"),
       BYTES("?z")},
      {BYTES("\xc1\x41"
             "x"),
       BYTES("Ax")},
      {BYTES("ab\xe3\x81"), BYTES("ab?")},  // cut short by the end of the file
      {BYTES("a\xf0\x9f"), BYTES("a?")},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    write_file(source_, cases[i].in);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << cases[i].in;
    EXPECT_EQ(cases[i].want, read_file(output_)) << cases[i].in;
  }
}

TEST_F(Utf8Conversion, FailuresLeaveTheOutputUntouched) {
  write_file(temp_.path() + "/folder/x", "");
  static const struct {
    const char* source;  // below the temporary folder
    const char* want;    // the message, "%s" standing for the source path
  } cases[] = {
      {"/missing.txt", kMsgCannotOpen},
      {"/folder", kMsgNoFileSize},
      {"/huge.txt", kMsgCannotConvert},
  };
  // Too large for the conversion's buffers; sparse, so it costs no disk.
  write_file(temp_.path() + "/huge.txt", "");
  ASSERT_EQ(0, truncate((temp_.path() + "/huge.txt").c_str(), (off_t)3 << 30));
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    write_file(output_, "old");
    source_ = temp_.path() + cases[i].source;
    EXPECT_EQ(with_path(cases[i].want, source_), convert_and_message()) << cases[i].source;
    EXPECT_EQ("old", read_file(output_)) << cases[i].source;
  }
}

TEST_F(Utf8Conversion, OutputThatCannotBeOpenedIsReportedWithItsPath) {
  write_file(source_, "a");
  output_ = temp_.path() + "/folder";
  write_file(output_ + "/x", "");
  EXPECT_EQ(with_path(kMsgCannotWrite, output_), convert_and_message());
}

TEST_F(Utf8Conversion, FailedWriteIsReportedInsteadOfSuccess) {
  write_file(source_, std::string(100000, 'a'));
  ASSERT_EQ(0, symlink("/dev/full", output_.c_str()));
  EXPECT_EQ(with_path(kMsgCannotWrite, output_), convert_and_message());
}

// A Bookmarks file is imported instead of converted; JSON that is none
// converts as before.
TEST_F(Utf8Conversion, ImportsABookmarksFileAndConvertsOtherJsonAsText) {
  static const struct {
    const char* in;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"a Bookmarks file",
       "{\"roots\":{\"other\":{\"children\":[{\"name\":\"\\u8868\",\"type\":\"url\","
       "\"url\":\"http://x/\\\"\"}],\"name\":\"O\"}}}",
       chromium_page("    <dt><h3>O</h3>\r\n    <dl><p>\r\n"
                     "        <dt><a href=\"http://x/%22\">\x95\x5c</a>\r\n    </dl><p>\r\n")},
      {"with a byte-order mark", "\xef\xbb\xbf{\"roots\":{}}", chromium_page("")},
      {"invalid JSON", "{\"roots\":{\"a\":\xe8\xa1\xa8}", "{\"roots\":{\"a\":\x95\x5c}"},
      {"JSON without roots", "{\"name\":\"\xe8\xa1\xa8\"}", "{\"name\":\"\x95\x5c\"}"},
      {"a byte-order mark and JSON without roots", "\xef\xbb\xbf[]", "?[]"},
  };
  for (const auto& c : cases) {
    fake_reset();
    write_file(source_, c.bytes);
    write_file(output_, "old");
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << c.in;
    EXPECT_EQ(c.want, read_file(output_)) << c.in;
  }
}

TEST_F(Utf8Conversion, TooLargeOrTooDeepBookmarksKeepTheOldOutput) {
  std::string deep = "{\"roots\":{\"r\":{\"x\":";
  deep += std::string(100000, '[') + std::string(100000, ']') + "}}}";
  static const struct {
    const char* in;
    std::string bytes;
  } cases[] = {
      {"100000 levels", deep},
      {"beyond 64 MiB",
       "{\"roots\":{},\"x\":\"" + std::string(kChromiumLimits.max_bytes, 'a') + "\"}"},
  };
  for (const auto& c : cases) {
    fake_reset();
    write_file(source_, c.bytes);
    write_file(output_, "old");
    EXPECT_EQ(kMsgCannotConvert, convert_and_message()) << c.in;
    EXPECT_EQ("old", read_file(output_)) << c.in;
  }
}

TEST_F(Utf8Conversion, ImportedOutputThatCannotBeOpenedIsReportedWithItsPath) {
  write_file(source_, "{\"roots\":{}}");
  output_ = temp_.path() + "/folder";
  write_file(output_ + "/x", "");
  EXPECT_EQ(with_path(kMsgCannotWrite, output_), convert_and_message());
  EXPECT_EQ("", read_file(output_ + "/x"));
}

}  // namespace
