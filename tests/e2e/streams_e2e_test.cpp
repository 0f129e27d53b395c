// The Windows C runtime's own streams under Wine against the text-mode
// tables that the POSIX streams are held to (tests/support/text_mode_cases.h),
// through nuvstreams.exe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"
#include "text_mode_cases.h"
#include "wine_harness.h"

namespace {

class WindowsStreams : public WineTest {};

// One line per case, as nuvstreams.exe writes it when the case holds.
std::string every_case_holds() {
  std::string lines;
  for (size_t row = 0; row < sizeof kTextReadCases / sizeof kTextReadCases[0]; ++row) {
    lines += "text-read " + std::to_string(row) + " ok\n";
  }
  for (size_t row = 0; row < sizeof kWriteCases / sizeof kWriteCases[0]; ++row) {
    lines += "write " + std::to_string(row) + " ok\n";
  }
  for (size_t row = 0; row < sizeof kBinaryReadCases / sizeof kBinaryReadCases[0]; ++row) {
    lines += "binary-read " + std::to_string(row) + " ok\n";
  }
  return lines + "long-line 0 ok\n";
}

}  // namespace

TEST_F(WindowsStreams, TextModeTablesHoldForTheWindowsRuntime) {
  ASSERT_TRUE(std::filesystem::is_regular_file(tool_path("nuvstreams.exe")))
      << "build the Windows programs first";

  ToolRun result = run(work_dir(), command_line(tool_path("nuvstreams.exe")));

  EXPECT_EQ(every_case_holds(), read_file(work_dir() + "/streams.txt"));
  EXPECT_EQ(0, result.exit_code);
  EXPECT_TRUE(result.messages.empty());
}
