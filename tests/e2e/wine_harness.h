// Runs the shipped Windows programs under Wine through the test driver
// (nuvdriver.exe) and gives back their exit code and message boxes.
#ifndef NUV_TESTS_E2E_WINE_HARNESS_H
#define NUV_TESTS_E2E_WINE_HARNESS_H

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The icons a box can show, as the driver names them.
extern const char kInformation[];  // "information": a job done
extern const char kWarning[];      // "warning": a failure

// The system's own texts under Wine in Japanese (FormatMessageW), CP932,
// as the tools put them last in a failure box.
extern const char kWineFileNotFound[];      // ファイルが見つかりません。 (2)
extern const char kWineAccessDenied[];      // アクセスが拒否されました。 (5)
extern const char kWineSharingViolation[];  // 共有違反です。 (32)
extern const char kWineInvalidName[];       // 名前は正しくありません。 (123)
extern const char kWineInvalidParameter[];  // パラメーターは正しくありません。 (87)
extern const char kWineDiskFull[];          // ディスクがいっぱいです。 (39, 112)

// One message box: caption and text as the program's ANSI code page (CP932)
// bytes, where Windows maps what CP932 lacks to look-alikes, the text as the
// box shows it, in UTF-8, and the box's icon as the driver read it back
// ("information", "warning", "none", ...). Two messages are equal when their
// caption, CP932 text and icon are; tests that name paths outside CP932
// compare |utf8|.
struct Message {
  std::string caption;
  std::string text;
  std::string utf8 = std::string();
  std::string icon = std::string();
};
bool operator==(const Message& a, const Message& b);
void PrintTo(const Message& message, std::ostream* out);

// What one run of a program gave.
struct ToolRun {
  int exit_code;                  // the program's, or one of the driver's codes (250 and up)
  std::vector<Message> messages;  // in the order shown
  bool recorded;                  // the driver ran: it opens its record first
};

// The driver's own exit codes, apart from the program's.
enum {
  kDriverUsage = 250,
  kDriverRecordFile = 251,
  kDriverStart = 252,
  kDriverTimeout = 253,
  kDriverKilled = 254,  // ended by --kill-after
};

// A run started and not yet waited for.
struct StartedRun {
  int pid;
  std::string record;
};

// The folder with nuvprep.exe, nuvmarks.exe, nuvlink.exe, nuvcheck.exe and
// nuvdriver.exe.
std::string windows_bin();

// The Windows form of an absolute Unix path: Z: and the path with each "/"
// turned into a backslash.
std::string windows_path(const std::string& unix_path);

// The command line that starts the program at |exe| (a Unix path): its
// Windows path in double quotes, then a space and |arguments| if any.
std::string command_line(const std::string& exe, const std::string& arguments = "");

// The UTF-8 text of a message box: |format| (CP932, one of messages.h) with
// the UTF-8 |path| where its "%s" stands.
std::string utf8_message(const char* format, const std::string& path = "");

// Reads the driver's record file format ("<length>:<caption><length>:<text>
// <length>:<UTF-8 text><length>:<icon>" and a LF, per box) into |messages|.
// Returns 1 on success, 0 when |record| is malformed.
int parse_record(const std::string& record, std::vector<Message>* messages);

// Base fixture of the end-to-end tests. SetUp fails the test when the Wine
// prefix cannot be set up or a Windows program is missing, empties the
// Favorites and Startup folders that the prefix points to, and makes a fresh
// work folder named after the test. Derive one fixture per tool:
//   class NuvmarksE2e : public WineTest {};
class WineTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The test's own folder, empty at the start of the test; kept afterwards
  // for a look after a failure.
  const std::string& work_dir() const { return work_dir_; }

  // The folders that the prefix gives as Favorites and Startup folders.
  static std::string favorites_dir();
  static std::string startup_dir();

  // The path of |exe| ("nuvprep.exe") in the Windows bin folder.
  static std::string tool_path(const char* exe);

  // Copies |exe| from the Windows bin folder into |folder| (created if
  // needed), for programs that work beside themselves; returns the copy's
  // path.
  static std::string copy_tool(const char* exe, const std::string& folder);

  // Runs the Windows command line |line| (see command_line()) through the
  // driver with |dir| as current directory. Every box is recorded and closed
  // with OK. |options| go to the driver: {"--hold", <Windows path>} keeps a
  // file open without sharing meanwhile ({"--hold-shared", ...}: sharing
  // reading and writing, not renaming), {"--kill-after", <ms>} ends the
  // program with TerminateProcess, {"--pause", <Windows path>} holds it
  // before its start (paused_process).
  static ToolRun run(const std::string& dir, const std::string& line,
                     const std::vector<std::string>& options = {});

  // run() in two halves, for runs at the same time.
  static StartedRun start(const std::string& dir, const std::string& line,
                          const std::vector<std::string>& options = {});
  static ToolRun finish(const StartedRun& started);

  // The Windows process id that the driver's {"--pause", <Windows path of
  // |pause|>} writes into |pause| for a program it holds before its start,
  // once it is there whole (at most 20 s), or "". The program starts when
  // |pause| is removed.
  static std::string paused_process(const std::string& pause);

 private:
  std::string work_dir_;
};

#endif  // NUV_TESTS_E2E_WINE_HARNESS_H
