// The situations the users' readme gives for nuvmarks' failure boxes, made
// under Wine with the real program: each gives the box the readme explains
// it under (the box's first line of text; a later line, such as the
// system's own error text, may follow).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "messages.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace {

class ReadmeSituationsE2e : public WineTest {};

// The first line of |format| that is not a path.
std::string first_text_line(const char* format) {
  std::string text = format;
  if (text.rfind("%s\n", 0) == 0) text.erase(0, 3);
  return text.substr(0, text.find('\n'));
}

TEST_F(ReadmeSituationsE2e, DroppedThingsGiveTheBoxesTheReadmeNames) {
  struct Case {
    const char* situation;  // folder, held (open in another program, unshared) or missing
    const char* box;
  };
  const Case kCases[] = {
      {"folder", kMsgNoFileSize},
      {"held", kMsgNoFileSize},
      {"missing", kMsgCannotOpen},
  };
  for (const Case& c : kCases) {
    const std::string folder = work_dir() + "/" + c.situation;
    copy_tool("nuvmarks.exe", folder + "/tool");
    std::string dropped = folder + "/bookmarks.html";
    std::vector<std::string> options;
    if (std::string(c.situation) == "folder") {
      dropped = folder + "/Default";
      write_file(dropped + "/Bookmarks", "{\"roots\": {}}");
    } else if (std::string(c.situation) == "held") {
      write_file(dropped, "<a>x</a>\n");
      options = {"--hold", windows_path(dropped)};
    }
    ToolRun result = run(
        folder, command_line(folder + "/tool/nuvmarks.exe", "\"" + windows_path(dropped) + "\""),
        options);
    ASSERT_FALSE(result.messages.empty()) << c.situation;
    EXPECT_NE(result.messages[0].text.find(first_text_line(c.box)), std::string::npos)
        << c.situation << " gave " << result.messages[0].utf8;
    EXPECT_FALSE(std::filesystem::exists(folder + "/tool/bookmark.html")) << c.situation;
  }
}

}  // namespace
