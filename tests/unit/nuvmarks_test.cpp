// Tests of the nuvmarks driver: the argument rule, the output path and the
// choice of mode.
#include "nuvmarks.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <string>

#include "fake_platform.h"
#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "temp_dir.h"

namespace {

// The table fixes the order of the trimming: a leading quote goes first, then the blanks at the
// end, then one closing quote. So a quoted single blank keeps its blank, since the closing quote
// still covers it when the blanks are cut. Text that does not start with a quote comes back as it
// is, with its blanks and with a quote at its end.
TEST(Nuvmarks, ArgumentLosesItsQuotesAndTheBlanksAfterThem) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"\"C:\\My Files\\marks.html\"", "C:\\My Files\\marks.html"},
      {"\"a b\" ", "a b"},
      {"\"a b\" \t ", "a b"},
      {"\"a b", "a b"},
      {"\"a\"b", "a\"b"},
      {"\"", ""},
      {"\"\"", ""},
      {"\"  ", ""},
      {"\" \"", " "},
      {"a b ", "a b "},
      {" a", " a"},
      {"a\"", "a\""},
      {"x", "x"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    // 99 is longer than any wanted text, so a call that leaves the length unset cannot pass.
    size_t length = 99;
    const char* start = argument_bounds(cases[i].in, &length);
    EXPECT_EQ(cases[i].want, std::string(start, length)) << cases[i].in;
  }
}

// The one backup in |folder|, or "<none>".
std::string only_backup(const std::string& folder) {
  // A blank in the joined names is taken as the sign of a second entry, so a backup whose own name
  // held a blank would be refused too. The names go into the result to show up in the failed
  // comparison.
  std::string names = folder_names(folder);
  if (names.empty() || names.find(' ') != std::string::npos) return "<none: " + names + ">";
  return folder + "/" + names;
}

class NuvmarksRun : public ::testing::Test {
 protected:
  // The fake platform's state outlives a test, so it is cleared before the module path is set. A
  // test that calls fake_reset again has to set the path again as well.
  void SetUp() override {
    fake_reset();
    fake_set_module_path(temp_.path() + "/nuvmarks.exe");
    output_ = temp_.path() + "/bookmark.html";
  }

  // Runs nuvmarks on |text|; a run that worked (|worked|) ends with status
  // 0 and the information icon, any other with 1 and the warning icon.
  std::string run_and_message(const std::string& text, bool worked) {
    EXPECT_EQ(worked ? 0 : 1, run_nuvmarks(text.c_str())) << text;
    // Comparing the whole list also catches a second box.
    EXPECT_EQ(std::vector<MessageIcon>{worked ? kIconInformation : kIconWarning}, fake_icons())
        << text;
    const auto& messages = fake_messages();
    // EXPECT does not stop the function, so a wrong number of messages returns a marker here
    // instead of reading an element that may not exist.
    if (messages.size() != 1) return messages.empty() ? "<none>" : "<several>";
    EXPECT_EQ("nuvmarks", messages[0].first);
    return messages[0].second;
  }

  ScopedTempDir temp_;
  std::string output_;
};

TEST_F(NuvmarksRun, EmptyTextExportsTheFavorites) {
  fake_set_special_folder(kFavoritesFolder, kFolderFound, temp_.path() + "/fav");
  // A listing with just the "." entry leaves nothing to export, hence the counts of 0 and 0.
  fake_set_listing(temp_.path() + "/fav", {{kAttrDirectory, "."}});
  EXPECT_EQ(with_path(kMsgConverted, output_) + marks_counts_line(0, 0), run_and_message("", true));
  // Position 0 means that the file begins with this line; a missing file would not match.
  EXPECT_EQ(0u, read_file(output_).find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));

  // After the reset no Favorites folder is set, so the same empty text now has to fail.
  fake_reset();
  fake_set_module_path(temp_.path() + "/nuvmarks.exe");
  EXPECT_EQ(kMsgNoFavoritesLocation, run_and_message("", false));
}

TEST_F(NuvmarksRun, ArgumentGoesToTheConversion) {
  // The file holds one kana in UTF-8, E3 81 82, which the output must hold as Shift-JIS 82 A0 with
  // its line break kept.
  write_file(temp_.path() + "/my marks.txt", "\xe3\x81\x82\r\n");
  const std::string source = temp_.path() + "/my marks.txt";
  static const struct {
    const char* before;
    const char* after;
  } cases[] = {{"\"", "\""}, {"\"", "\" "}, {"", ""}, {"\"", ""}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    fake_set_module_path(temp_.path() + "/nuvmarks.exe");
    // An output left from before is what makes a run write a backup, and the backup folder is
    // emptied each time so that only_backup finds the one of this run.
    write_file(output_, "old");
    std::filesystem::remove_all(temp_.path() + "/bookmark-backup");
    std::string text = cases[i].before + source + cases[i].after;
    std::string message = run_and_message(text, true);
    std::string backup = only_backup(temp_.path() + "/bookmark-backup");
    EXPECT_EQ(
        with_path(kMsgConverted, output_) + marks_counts_line(0, 0) + marks_backup_line(backup),
        message)
        << text;
    EXPECT_EQ("\x82\xa0\r\n", read_file(output_)) << text;
    EXPECT_EQ("old", read_file(backup)) << text;
  }
}

// The mode follows from the text before its quotes are taken off: a lone quote is not empty, so it
// goes to the conversion with an empty path and does not export the Favorites.
TEST_F(NuvmarksRun, LoneQuoteConvertsTheEmptyPath) {
  EXPECT_EQ(with_path(kMsgCannotOpen, ""), run_and_message("\"", false));
  EXPECT_EQ("<missing>", read_file(output_));
}

TEST_F(NuvmarksRun, UnquotedArgumentKeepsItsBlanks) {
  // The file exists without the blank, so a run that trimmed the argument would succeed and fail
  // the test.
  write_file(temp_.path() + "/in.txt", "x");
  const std::string text = temp_.path() + "/in.txt ";
  EXPECT_EQ(with_path(kMsgCannotOpen, text), run_and_message(text, false));
}

TEST_F(NuvmarksRun, NoOutputPathWritesNothing) {
  write_file(temp_.path() + "/in.txt", "x");
  for (const std::string& text : {std::string(), temp_.path() + "/in.txt"}) {
    fake_reset();
    fake_set_module_path("");
    // The Favorites are valid here, so the missing output path is the one reason left for the
    // failure.
    fake_set_special_folder(kFavoritesFolder, kFolderFound, temp_.path());
    fake_set_listing(temp_.path(), {{kAttrDirectory, "."}});
    EXPECT_EQ(with_path(kMsgCannotWrite, "bookmark.html"), run_and_message(text, false)) << text;
    // No listing was asked for, so the output path is settled before the Favorites are walked.
    EXPECT_TRUE(fake_patterns().empty()) << text;
  }
  EXPECT_EQ("<missing>", read_file(output_));
  EXPECT_EQ("<missing>", read_file("bookmark.html"));
}

}  // namespace
