// The shipped programs' version resource and icon under Wine, read back by
// nuvpropsread.exe through the calls of Explorer's Properties sheet
// (GetFileVersionInfo, VerQueryValue, ExtractIconEx, LoadImage): the
// description in Japanese and English, the product, company, copyright of
// LICENSE and version, and an icon of 16, 32, 48 and 256 pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "version.h"
#include "wine_harness.h"

namespace {

// The copyright line of LICENSE.
std::string copyright_line() {
  // The file is read from the source tree on each call. If it can't be opened, the first getline
  // fails and the loop body doesn't run.
  std::ifstream in(std::string(NUV_SOURCE_DIR) + "/LICENSE");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Copyright ", 0) == 0) return line;
  }
  // This text ends up in the expected report, so the failed comparison shows the reason.
  return "(LICENSE has no copyright line)";
}

class ProgramPropertiesE2e : public WineTest {};

TEST_F(ProgramPropertiesE2e, ShowTheDescriptionCopyrightVersionAndIconOfEachTool) {
  struct Tool {
    const char* name;
    const char* japanese;  // FileDescription of 0411, UTF-8
    const char* english;   // of 0409
  };
  // Some literals break inside a UTF-8 character, which is harmless because adjacent literals are
  // joined.
  const Tool kTools[] = {
      {"nuvprep",
       "NUV \xe8\xa8\xad\xe5\xae\x9a\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab "
       "\xe3\x82\xb3\xe3\x83\xb3\xe3\x83\x91\xe3\x82\xa4\xe3\x83\xa9\xe3\x83\xbc",  // NUV
                                                                                    // 設定ファイル
                                                                                    // コンパイラー
       "NUV configuration compiler"},
      {"nuvmarks",
       "NUV \xe3\x81\x97\xe3\x81\x8a\xe3\x82\x8a\xe3\x81\xae\xe4\xbd\x9c\xe6\x88\x90",  // NUV
                                                                                        // しおりの作成
       "NUV bookmark builder"},
      {"nuvlink",
       "NUV "
       "\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xa2\xe3\x83\x83\xe3\x83\x97\xe3"
       "\x81\xb8\xe3\x81\xae\xe7\x99\xbb\xe9\x8c\xb2",  // NUV スタートアップへの登録
       "NUV startup shortcut installer"},
      {"nuvcheck",
       "NUV "
       "\xe8\xa8\xad\xe5\xae\x9a\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xae\xe7"
       "\x82\xb9\xe6\xa4\x9c",  // NUV 設定ファイルの点検
       "NUV configuration source checker"},
  };
  const std::string reader = tool_path("nuvpropsread.exe");
  // SetUp checks for the tools and the driver but not for this reader.
  ASSERT_TRUE(std::filesystem::is_regular_file(reader))
      << reader << " is missing: build the Windows programs first";
  for (const Tool& tool : kTools) {
    const std::string program = tool_path((std::string(tool.name) + ".exe").c_str());
    // SetUp empties the work folder, so a report found here comes from this test.
    const std::string output = work_dir() + "/" + tool.name + ".txt";
    ToolRun run_result =
        run(work_dir(), "\"" + windows_path(reader) + "\" \"" + windows_path(program) + "\" \"" +
                            windows_path(output) + "\"");
    // A failure here ends the whole test, while the EXPECT_EQ below lets the remaining tools be
    // compared.
    ASSERT_EQ(0, run_result.exit_code) << tool.name;
    std::string want;
    // The report is compared as one string, so the order of languages and of fields matters.
    for (const char* language : {"0411/1200", "0409/1200"}) {
      const std::string at = std::string(language) + " ";
      // Index 2 is '1' in "0411" and '0' in "0409".
      want += at + "FileDescription=" + (language[2] == '1' ? tool.japanese : tool.english) + "\n";
      want += at + "ProductName=nuv-tools\n";
      want += at + "CompanyName=nuv-tools contributors\n";
      want += at + "LegalCopyright=" + copyright_line() + "\n";
      // NUV_VERSION must be a string literal, as it is joined to its neighbours at compile time.
      want += at + "FileVersion=" NUV_VERSION "\n";
      want += at + "ProductVersion=" NUV_VERSION "\n";
      want += at + "InternalName=" + tool.name + "\n";
      want += at + "OriginalFilename=" + tool.name + ".exe\n";
    }
    want += "icons 1\nicon 16 16x16\nicon 32 32x32\nicon 48 48x48\nicon 256 256x256\n";
    // A report that was not written reads as "<missing>" and fails here as a mismatch.
    EXPECT_EQ(want, read_file(output)) << tool.name;
  }
}

}  // namespace
