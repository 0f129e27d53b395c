// Tests of the conversion mode's files and outcomes.
#include "utf8_file.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chromium_bookmarks.h"
#include "chromium_cases.h"
#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "platform.h"
#include "temp_dir.h"

namespace {

// A literal with its length, zero bytes included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

class Utf8Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = temp_.path() + "/in.txt";
    output_ = temp_.path() + "/bookmark.html";
  }

  // Converts and returns the message of the outcome with its path in place,
  // or "<none>" when none was given; the result is 1 exactly for success.
  std::string convert_and_message() {
    StepFailure outcome = {nullptr, "<unset>"};
    MarksSummary summary;
    int written = convert_utf8_file(source_.c_str(), output_.c_str(), &outcome, &summary);
    if (outcome.format == nullptr) return "<none>";
    EXPECT_EQ(outcome.format == kMsgConverted ? 1 : 0, written) << outcome.format;
    return with_path(outcome.format, outcome.path);
  }

  ScopedTempDir temp_;
  std::string source_;
  std::string output_;
};

TEST_F(Utf8Conversion, ConvertsEveryByteToTheAnsiCodePage) {
  static const struct {
    std::string in;
    std::string want;
    bool sjis;  // no UTF-8 but valid Shift-JIS: written unchanged, converted after a 0xA0
  } cases[] = {
      {BYTES("<a href=\"x\">A</a>\r\nline 2\r\n"), BYTES("<a href=\"x\">A</a>\r\nline 2\r\n"),
       false},
      {BYTES("\xe3\x81\x82"), BYTES("\x82\xa0"), false},
      {BYTES(""), BYTES(""), false},
      {BYTES("a\xf0\x9f\x98\x80"
             "b"),
       BYTES("a?b"), false},
      {BYTES("a\0b"), BYTES("a"), false},
      {BYTES("\xc1\x00"
             "b"),
       BYTES("@b"), true},  // a zero taken into a character
      {BYTES("a\xc0\x80"
             "b"),
       BYTES("a"), false},
      {BYTES("\xef\xbb\xbf"
             "a"),
       BYTES("a"), false},  // the byte-order mark goes
      {BYTES("\xef\xbb\xbf"), BYTES(""), false},
      {BYTES("a\xef\xbb\xbf"), BYTES("a?"), false},  // elsewhere U+FEFF has no CP932 form
      {BYTES("\xef\xbb\xbf\xef\xbb\xbf"
             "a"),
       BYTES("?a"), false},
      {BYTES("\xc2\xa5\xc2\xab\xc3\xa9"), BYTES("???"), false},  // no look-alikes
      // The JIS variants, a decomposed kana, and U+2013 still "?".
      {BYTES(
           "15\xe9\x81\xb8\xe3\x80\x9c\xe4\xbc\x91\xe6\x97\xa5 Foo \xe2\x80\x94 Bar \xe2\x80\x93"),
       BYTES("15\x91\x49\x81\x60\x8b\x78\x93\xfa Foo \x81\x5c Bar ?"), false},
      {BYTES("\xe2\x80\x96\xe2\x88\x92\xc2\xa2\xc2\xa3\xc2\xac\xc2\xa6\xe3\x83\x8f\xe3\x82\x9a"),
       BYTES("\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\xfa\x55\x83\x70"), false},
      // Shift-JIS read as UTF-8: 0xE0 takes two bytes along, 0xF0 up makes
      // one "?" with the bytes after it, 0x80-0xBF stand for themselves.
      {BYTES("\xe0\x40"
             "Az"),
       BYTES("\x01z"), true},
      {BYTES("\xfc\x40"
             "ABCDz"),
       BYTES("?z"), true},
      {BYTES("\xc1\x41"
             "x"),
       BYTES("Ax"), true},
      // Stray continuation bytes stand for U+00A7 and U+00B0, two CP932
      // bytes each: the output outgrows the source's four bytes.
      {BYTES("\xa7\xa7\xa7\xb0"), BYTES("\x81\x98\x81\x98\x81\x98\x81\x8b"), true},
      {BYTES("ab\xe3\x81"), BYTES("ab?"), true},  // cut short by the end of the file
      {BYTES("a\xf0\x9f"), BYTES("a?"), true},
      // No UTF-8 only after the zero that ends the text, or at the file's end.
      {BYTES("ab\0\x82\xa0"), BYTES("ab"), true},
      {BYTES("ab\0\xe3\x81"), BYTES("ab"), true},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    write_file(source_, cases[i].in);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << cases[i].in;
    EXPECT_EQ(cases[i].sjis ? cases[i].in : cases[i].want, read_file(output_)) << cases[i].in;
    if (!cases[i].sjis) continue;
    // A stray 0xA0 is neither: U+00A0, which CP932 lacks, then the rest
    // decoded as before.
    write_file(source_, "\xa0" + cases[i].in);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << cases[i].in;
    EXPECT_EQ("?" + cases[i].want, read_file(output_)) << cases[i].in;
  }
}

// Texts long enough to be converted in many pieces: a surrogate pair where
// a piece ends, a zero after a full piece, and stray continuation bytes that
// make the Shift-JIS text outgrow its source after pieces that left no room,
// or less room than they need.
TEST_F(Utf8Conversion, LongTextsConvertAsShortOnes) {
  auto times = [](size_t count, const std::string& piece) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
  };
  const std::string pair = BYTES("\xed\xa0\x80\xed\xb0\x80");  // U+D800 U+DC00
  std::vector<std::pair<std::string, std::string>> cases;
  for (size_t ascii = 8190; ascii <= 8193; ++ascii) {
    cases.push_back({times(ascii, "a") + pair + "b", times(ascii, "a") + "??b"});
    cases.push_back({BYTES("\xef\xbb\xbf") + times(ascii, "a") + pair, times(ascii, "a") + "??"});
  }
  // A mark where a piece of 8192 units ends, or starts, composes with the
  // kana before it.
  const std::string pa = BYTES("\xe3\x83\x8f\xe3\x82\x9a");  // ハ U+309A
  for (size_t kana = 8188; kana <= 8193; ++kana) {
    cases.push_back({times(kana, "\xe3\x81\x82") + pa + "b", times(kana, "\x82\xa0") + "\x83\x70"
                                                                                       "b"});
    cases.push_back({BYTES("\xff\xfe") + times(kana, BYTES("\x42\x30")) + BYTES("\xcf\x30\x9a\x30"),
                     times(kana, "\x82\xa0") + "\x83\x70"});
  }
  cases.push_back({times(8192, "a") + BYTES("\0") + "tail", times(8192, "a")});
  // A last 0xFF, a "?" of its own, makes them no Shift-JIS.
  cases.push_back({times(20000, "a") + BYTES("\xa7\xa7\xa7\xb0\xff"),
                   times(20000, "a") + BYTES("\x81\x98\x81\x98\x81\x98\x81\x8b?")});
  cases.push_back({times(9000, "\xe3\x81\x82") + times(20000, "\xa7") + "z\xff",
                   times(9000, "\x82\xa0") + times(20000, "\x81\x98") + "z?"});
  cases.push_back({times(30000, "\xb0\xe3\x81\x82"), times(30000, "\x81\x8b\x82\xa0")});
  cases.push_back(
      {BYTES("\xff\xfe") + times(20000, BYTES("a\0\x42\x30")), times(20000, "a\x82\xa0")});
  for (size_t i = 0; i < cases.size(); ++i) {
    write_file(source_, cases[i].first);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << i;
    EXPECT_TRUE(cases[i].second == read_file(output_)) << i;
  }
}

// A long run of ASCII goes to the output as it stands, a short one through
// the code page: runs of every length around the cut, between characters
// of two bytes, before a zero, a stray byte and a lone surrogate.
TEST_F(Utf8Conversion, AsciiRunsOfEveryLengthConvertAlike) {
  static const struct {
    std::string before;
    std::string after;
    std::string want_before;
    std::string want_after;
  } cases[] = {
      {BYTES("\xe3\x81\x82"), BYTES("\xe8\xa1\xa8"), BYTES("\x82\xa0"), BYTES("\x95\x5c")},
      {BYTES("\xa7\xa0"), BYTES("\0tail"), BYTES("\x81\x98?"), BYTES("")},
      {BYTES("\xed\xa0\x80"), BYTES("\xed\xb0\x80"), BYTES("?"), BYTES("?")},
      {BYTES(""), BYTES("\xf0\x9f\x98\x80"), BYTES(""), BYTES("?")},
  };
  for (const auto& c : cases) {
    for (size_t run = 0; run <= 40; ++run) {
      std::string ascii;
      for (size_t i = 0; i < run; ++i) ascii += (char)('!' + i);
      write_file(source_, c.before + ascii + c.after + ascii + c.before);
      EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << run;
      std::string want = c.want_before + ascii + c.want_after;
      if (c.after.find('\0') == std::string::npos) want += ascii + c.want_before;
      EXPECT_EQ(want, read_file(output_)) << c.before << " " << run;
    }
  }
}

// A combining mark composes with the ASCII letter before it however long the
// run of ASCII that letter ends, and wherever a reading's piece ends: "e" and
// U+0301 are one character, which code page 932 lacks, so one "?".
TEST_F(Utf8Conversion, AMarkAfterAnyRunOfAsciiComposesWithItsLastLetter) {
  std::vector<size_t> runs;
  for (size_t run = 0; run <= 40; ++run) runs.push_back(run);
  for (size_t run = 256 * 1024 - 4; run <= 256 * 1024 + 2; ++run) runs.push_back(run);
  for (size_t run : runs) {
    write_file(source_, std::string(run, 'x') + BYTES("e\xcc\x81z"));
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << run;
    EXPECT_TRUE(std::string(run, 'x') + "?z" == read_file(output_)) << run;
  }
}

// The folders and links are counted as the text goes out in pieces: a page
// of 600 KB, its lines moved by a padding so that tags fall on every byte
// where the held head or a written piece ends, with its list's first tag
// or without one (the head then held as long as it may be).
TEST_F(Utf8Conversion, TagsAreCountedWhereverThePiecesEnd) {
  const std::string link = "    <dt><a href=\"https://www.example.jp/1/\">\xe3\x81\x82</a>\r\n";
  const std::string folder = "<DT><H3>\xe8\xa1\xa8</H3>\r\n";
  const std::string text = "<p>\xe3\x81\x82<dt></p>\r\n<Dt><A>\r\n";  // a link too
  for (const char* list : {"<dl><p>\r\n", ""}) {
    for (size_t pad = 0; pad < 40; ++pad) {
      std::string page = list + std::string(pad, ' ');
      int folders = 0, links = 0;
      while (page.size() < 600 * 1024) {
        page += link + folder + text;
        ++folders;
        links += 2;
      }
      write_file(source_, page);
      StepFailure outcome = {nullptr, "<unset>"};
      MarksSummary summary;
      ASSERT_EQ(1, convert_utf8_file(source_.c_str(), output_.c_str(), &outcome, &summary));
      EXPECT_EQ(folders, summary.folders) << pad;
      EXPECT_EQ(links, summary.links) << pad;
    }
  }
}

// The file is read in pieces: a sequence of every length cut by the end of
// a piece at every offset converts as a whole one, and so do a UTF-16
// surrogate pair and an odd last byte there.
TEST_F(Utf8Conversion, SequencesAcrossTheReadingsPiecesConvertWhole) {
  static const struct {
    std::string sequence;
    std::string want;
  } cases[] = {
      {BYTES("\xe8\xa1\xa8"), BYTES("\x95\x5c")},
      {BYTES("\xc2\xa7"), BYTES("\x81\x98")},
      {BYTES("\xf0\x9f\x98\x80"), BYTES("?")},
      {BYTES("\xfc\x84\x80\x80\x80\x80"), BYTES("?")},
      {BYTES("\xa7\xa0"), BYTES("\x81\x98?")},                 // no Shift-JIS either: converted
      {BYTES("\xc0\x80"), BYTES("")},                          // the end of the text
      {BYTES("\xe3\x83\x8f\xe3\x82\x9a"), BYTES("\x83\x70")},  // ハ U+309A, composed
      {BYTES("\xe3\x81\x8b\xe3\x82\x99\xe3\x82\x99"), BYTES("\x82\xaa?")},  // か U+3099 U+3099
  };
  const size_t piece = 256 * 1024;
  for (const auto& c : cases) {
    for (size_t before = piece - 8; before <= piece + 1; ++before) {
      std::string ascii(before, 'a');
      write_file(source_, ascii + c.sequence + "z" + c.sequence);
      EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << before;
      std::string want = ascii + c.want + (c.want.empty() ? "" : "z" + c.want);
      EXPECT_TRUE(want == read_file(output_)) << c.sequence << " after " << before;
    }
  }
  for (size_t before = piece / 2 - 4; before <= piece / 2 + 1; ++before) {
    std::string units;
    for (size_t i = 0; i < before; ++i) units += BYTES("a\0");
    write_file(source_, BYTES("\xff\xfe") + units + BYTES("\x3d\xd8\x00\xde\x42\x30") + "b");
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << before;
    EXPECT_TRUE(std::string(before, 'a') + "?\x82\xa0?" == read_file(output_)) << before;
  }
}

// The converted text is held until the first <dl tag: a charset value that
// spans two of its pieces says Shift_JIS all the same, and one after the
// tag, however far, stays.
TEST_F(Utf8Conversion, CharsetValuesAcrossPiecesSayShiftJis) {
  for (size_t filler = 8150; filler <= 8200; ++filler) {
    std::string title(filler, 'x');
    write_file(source_, "<meta content=\"" + title + "\" charset=utf-8>\r\n<DL><p>" + title +
                            "<meta charset=utf-8>");
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << filler;
    EXPECT_TRUE("<meta content=\"" + title + "\" charset=Shift_JIS>\r\n<DL><p>" + title +
                    "<meta charset=utf-8>" ==
                read_file(output_))
        << filler;
  }
  std::string far(3 * 1024 * 1024, 'y');
  write_file(source_, "<meta charset=UTF-8>" + far + "<meta charset=utf8>");
  EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message());
  // Only the first 64 KB are held while the tag is looked for.
  EXPECT_TRUE("<meta charset=Shift_JIS>" + far + "<meta charset=utf8>" == read_file(output_));
}

// The exports of the browsers declare UTF-8; once converted, the page says
// Shift_JIS instead, and nothing else of it changes.
TEST_F(Utf8Conversion, CharsetDeclarationsBeforeTheListSayShiftJis) {
  static const struct {
    std::string in;
    std::string want;
  } cases[] = {
      // The exports' own lines.
      {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n<DL><p>",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n<DL><p>"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n<dl><p>",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\" />\n<dl><p>"},
      {"<meta charset=\"utf-8\"><meta charset='UTF8'><meta charset=Utf-8>",
       "<meta charset=\"Shift_JIS\"><meta charset='Shift_JIS'><meta charset=Shift_JIS>"},
      {"\xef\xbb\xbf<META charset=utf-8>", "<META charset=Shift_JIS>"},
      // Left alone: after the first <dl, outside a <meta tag, other values.
      {"<DL><p><meta charset=utf-8>", "<DL><p><meta charset=utf-8>"},
      {"<title>charset=utf-8</title>", "<title>charset=utf-8</title>"},
      {"<metadata charset=utf-8>", "<metadata charset=utf-8>"},
      {"<meta charset=utf-16><meta charset=utf-8x>", "<meta charset=utf-16><meta charset=utf-8x>"},
      {"<dlx><meta charset=utf-8>", "<dlx><meta charset=Shift_JIS>"},
      // A Japanese title whose Shift-JIS bytes hold ASCII letters (ャ is 0x83 0x83,
      // ソ 0x83 0x5C) and a "<" taken into a character stay as they are.
      {"<meta content=\"\xe3\x83\xa3\xe3\x82\xbd\" charset=utf-8>",
       "<meta content=\"\x83\x83\x83\x5c\" charset=Shift_JIS>"},
  };
  for (const auto& c : cases) {
    write_file(source_, c.in);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << c.in;
    EXPECT_EQ(c.want, read_file(output_)) << c.in;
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
      // Neither waits: a FIFO without a writer and a device that never ends
      // are files that cannot be opened.
      {"/fifo", kMsgCannotOpen},
      {"/zero", kMsgCannotOpen},
      // A file whose first read fails (its status says 0 bytes) cannot be
      // read: no empty bookmark.html and a success message.
      {"/mem", kMsgNoFileSize},
  };
  ASSERT_EQ(0, mkfifo((temp_.path() + "/fifo").c_str(), 0644));
  ASSERT_EQ(0, symlink("/dev/zero", (temp_.path() + "/zero").c_str()));
  ASSERT_EQ(0, symlink("/proc/self/mem", (temp_.path() + "/mem").c_str()));
  // Too large for the conversion's buffers; sparse, so it costs no disk.
  write_file(temp_.path() + "/huge.txt", "");
  ASSERT_EQ(0, truncate((temp_.path() + "/huge.txt").c_str(), (off_t)3 << 30));
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    write_file(output_, "old");
    source_ = temp_.path() + cases[i].source;
    EXPECT_EQ(with_path(cases[i].want, source_), convert_and_message()) << cases[i].source;
    EXPECT_EQ("old", read_file(output_)) << cases[i].source;
  }
}

// A file that says it holds nothing (the files under /proc do) is read to
// its end all the same.
TEST_F(Utf8Conversion, SourceIsReadToItsEndWhateverItsSizeSays) {
  source_ = "/proc/self/cmdline";
  long long size = -1;
  ASSERT_EQ(1, get_file_size(source_.c_str(), &size));
  ASSERT_EQ(0, size);
  EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message());
  std::string converted = read_file(output_);
  EXPECT_NE(std::string::npos, converted.find("unit_tests")) << converted;
}

// Another browser's "Unicode" export: UTF-16 with its byte-order mark.
TEST_F(Utf8Conversion, Utf16SourcesConvertByTheirByteOrderMark) {
  static const struct {
    std::string in;
    std::string want;
  } cases[] = {
      {BYTES("\xff\xfe<\0a\0>\0\r\0\n\0"), BYTES("<a>\r\n")},
      {BYTES("\xfe\xff\0<\0a\0>"), BYTES("<a>")},
      {BYTES("\xff\xfe\x42\x30\x68\x88"), BYTES("\x82\xa0\x95\x5c")},  // あ表
      {BYTES("\xfe\xff\x30\x42\xff\x76"), BYTES("\x82\xa0\xb6")},      // あｶ
      {BYTES("\xff\xfe"
             "a\0\x3d\xd8\x00\xde"
             "b\0"),
       BYTES("a?b")},  // a pair: one "?"
      {BYTES("\xff\xfe"
             "a\0\x00\xd8"
             "b\0"),
       BYTES("a?b")},  // a lone surrogate
      {BYTES("\xff\xfe"
             "a\0\0\0"
             "b\0"),
       BYTES("a")},  // a zero ends the text
      {BYTES("\xff\xfe"
             "a\0b"),
       BYTES("a?")},  // an odd last byte
      {BYTES("\xff\xfe"), BYTES("")},
      {BYTES("\xff\xfe\xe9\0"), BYTES("?")},  // é: no look-alike
      {BYTES("\xff\xfe<\0m\0e\0t\0a\0 \0c\0h\0a\0r\0s\0e\0t\0=\0u\0t\0f\0-\08\0>\0"),
       BYTES("<meta charset=Shift_JIS>")},
  };
  for (const auto& c : cases) {
    write_file(source_, c.in);
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << c.in;
    EXPECT_EQ(c.want, read_file(output_)) << c.in;
  }
}

TEST_F(Utf8Conversion, OutputThatCannotBeOpenedIsReportedWithItsPath) {
  write_file(source_, "a");
  output_ = temp_.path() + "/folder";
  write_file(output_ + "/x", "");
  EXPECT_EQ(with_path(kMsgCannotWrite, output_), convert_and_message());
}

// A full disk: the old file stays, and no file of the run is left.
TEST_F(Utf8Conversion, FailedWriteIsReportedInsteadOfSuccess) {
  ScopedSmallDisk disk(temp_.path() + "/disk");
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
  output_ = temp_.path() + "/disk/bookmark.html";
  write_file(output_, "old bookmarks");
  disk.fill();
  for (size_t size : {10, 100000}) {
    write_file(source_, std::string(size, 'a'));
    EXPECT_EQ(with_path(kMsgCannotWrite, output_), convert_and_message()) << size;
    EXPECT_EQ("old bookmarks", read_file(output_)) << size;
    EXPECT_EQ("bookmark.html filler", folder_names(temp_.path() + "/disk")) << size;
  }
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
      {"JSON without roots", "{\"name\":\"\xe8\xa1\xa8\"}", "{\"name\":\"\x95\x5c\"}"},
      {"a byte-order mark and JSON without roots", "\xef\xbb\xbf[]", "[]"},
      // Larger than a piece of the reading: a file that may be a Bookmarks
      // file is read whole first, any other is converted as it comes.
      {"blanks, then a Bookmarks file", std::string(300000, ' ') + "\r\n\t{\"roots\":{}}",
       chromium_page("")},
      {"blanks, then JSON without roots", std::string(300000, '\n') + "{\"n\":\"\xe8\xa1\xa8\"}",
       std::string(300000, '\n') + "{\"n\":\"\x95\x5c\"}"},
      {"JSON text beyond a piece", "{\"x\":\"" + std::string(300000, 'a') + "\"}",
       "{\"x\":\"" + std::string(300000, 'a') + "\"}"},
      {"blanks, then a page", std::string(300000, ' ') + "<p>\xe8\xa1\xa8",
       std::string(300000, ' ') + "<p>\x95\x5c"},
  };
  for (const auto& c : cases) {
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
    const char* format;
  } cases[] = {
      {"100000 levels", deep, kMsgBookmarksTooDeep},
      {"beyond 64 MiB",
       "{\"roots\":{},\"x\":\"" + std::string(kChromiumLimits.max_bytes, 'a') + "\"}",
       kMsgBookmarksTooLarge},
      {"beyond 64 MiB, the key at the end",
       "{\"x\":\"" + std::string(kChromiumLimits.max_bytes, 'a') + "\",\"roots\"\r\n:{}}",
       kMsgBookmarksTooLarge},
  };
  for (const auto& c : cases) {
    write_file(source_, c.bytes);
    write_file(output_, "old");
    EXPECT_EQ(with_path(c.format, source_), convert_and_message()) << c.in;
    EXPECT_EQ("old", read_file(output_)) << c.in;
    EXPECT_EQ("bookmark.html in.txt", folder_names(temp_.path())) << c.in;
  }
}

// A file that looks like a Bookmarks file (an object holding the key
// "roots") is imported or refused, never converted as text.
TEST_F(Utf8Conversion, BookmarksFilesThatCannotBeReadAreRefused) {
  static const struct {
    const char* in;
    std::string bytes;
  } cases[] = {
      {"invalid JSON", "{\"roots\":{\"a\":\xe8\xa1\xa8}"},
      {"a trailing NUL", BYTES("{\"roots\":{}}\0")},
      {"text after the value", "{\"roots\":{}} x"},
      {"roots not an object", "{\"roots\":[]}"},
      {"roots a string", "{\"roots\":\"x\"}"},
      {"bookmark_bar an array", "{\"roots\":{\"bookmark_bar\":[]}}"},
      {"a root that is an array", "{\"roots\":{\"other\":[1]}}"},
      {"children an object", "{\"roots\":{\"other\":{\"children\":{}}}}"},
      {"children of a folder a string",
       "{\"roots\":{\"other\":{\"children\":[{\"type\":\"folder\",\"children\":\"x\"}]}}}"},
      {"a child that is no object", "{\"roots\":{\"other\":{\"children\":[1]}}}"},
      {"roots only deeper down", "{\"x\":{\"roots\":{}}}"},
      {"cut short", "{\"roots\":{\"other\":{\"children\":["},
  };
  for (const auto& c : cases) {
    write_file(source_, c.bytes);
    write_file(output_, "old");
    EXPECT_EQ(with_path(kMsgNotBookmarks, source_), convert_and_message()) << c.in;
    EXPECT_EQ("old", read_file(output_)) << c.in;
    EXPECT_EQ("bookmark.html in.txt", folder_names(temp_.path())) << c.in;
  }
}

// Broken text is read as browsers read it: each invalid byte and each lone
// surrogate one U+FFFD, which CP932 lacks: "?". Numbers of any size are
// accepted and never used.
TEST_F(Utf8Conversion, BrokenTextInABookmarksFileIsImportedWithQuestionMarks) {
  static const struct {
    const char* in;
    std::string name;  // inside the JSON string
    std::string want;  // the link's name as written
  } cases[] = {
      {"a stray byte",
       BYTES("a\xff"
             "b"),
       "a?b"},
      {"a cut sequence",
       BYTES("a\xe8\xa1"
             "b"),
       "a?b"},
      {"an overlong form",
       BYTES("a\xc0\xaf"
             "b"),
       "a??b"},
      {"a surrogate's bytes",
       BYTES("a\xed\xa0\x80"
             "b"),
       "a???b"},
      {"a lone high surrogate", "a\\ud800b", "a?b"},
      {"a lone low surrogate", "a\\udc00b", "a?b"},
      {"a high surrogate at the end", "a\\ud800", "a?"},
      {"a pair", "a\\ud83d\\ude00b", "a??b"},
      {"an escaped backslash before u", "a\\\\ud800", "a\\ud800"},
      {"shift-jis", BYTES("\x82\xa0"), "??"},
  };
  for (const auto& c : cases) {
    write_file(source_, "{\"version\":1e400,\"roots\":{\"other\":{\"children\":[{\"name\":\"" +
                            c.name + "\",\"type\":\"url\",\"url\":\"u\",\"n\":-1e999}]}}}");
    write_file(output_, "old");
    EXPECT_EQ(with_path(kMsgConverted, output_), convert_and_message()) << c.in;
    EXPECT_EQ(chromium_page("    <dt><h3>other</h3>\r\n    <dl><p>\r\n        <dt><a href=\"u\">" +
                            c.want + "</a>\r\n    </dl><p>\r\n"),
              read_file(output_))
        << c.in;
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
