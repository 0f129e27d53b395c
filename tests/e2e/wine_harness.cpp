// Wine set-up, the driver's record format and the base fixture of the
// end-to-end tests.
#include "wine_harness.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cp932.h"
#include "run_program.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Set by tests/e2e/CMakeLists.txt.
const char kWindowsBin[] = NUV_WINDOWS_BIN;
const char kWinePrefix[] = NUV_WINEPREFIX;
const char kE2eDir[] = NUV_E2E_DIR;
const char kWine[] = NUV_WINE;
const char kPrefixScript[] = NUV_WINE_PREFIX_SCRIPT;

// The environment changes of every Wine process of the tests: the private
// prefix, code page 932 (LC_ALL=ja_JP.UTF-8 makes GetACP() answer 932), no
// debug output, no Mono or Gecko installer, and no display.
std::vector<std::string> wine_environment() {
  return {std::string("WINEPREFIX=") + kWinePrefix,
          "LC_ALL=ja_JP.UTF-8",
          "WINEDEBUG=-all",
          "WINEDLLOVERRIDES=mscoree,mshtml=",
          "DISPLAY",
          "WAYLAND_DISPLAY"};
}

// Starts |args| (args[0] looked up in PATH) in the Wine environment. Its
// output goes through the file |log| to our stderr: Wine's helper processes
// (services.exe, explorer.exe) outlive the run and inherit these descriptors,
// and CTest would wait for them if they held its pipe. Returns its pid, or
// -1 when it could not start.
pid_t spawn(const std::vector<std::string>& args, const std::string& log) {
  int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log_fd < 0) {
    perror(log.c_str());
    return -1;
  }
  pid_t pid = start_program(args, wine_environment(), "", log_fd, log_fd);
  close(log_fd);
  return pid;
}

// Waits for |pid| from spawn and passes its output on. Its exit status, or
// -1 when it could not start or was killed.
int wait_for(pid_t pid, const std::string& log) {
  if (pid < 0) return -1;
  int code = wait_program(pid);
  std::string output = read_file(log);
  if (output != "<missing>") fputs(output.c_str(), stderr);
  unlink(log.c_str());
  return code;
}

// Runs |args| (args[0] looked up in PATH) in the Wine environment and waits
// for it. Returns its exit status, or -1 when it could not start or was
// killed. Its output goes through the file |log| to our stderr: Wine's helper
// processes (services.exe, explorer.exe) outlive the run and inherit these
// descriptors, and CTest would wait for them if they held its pipe.
int spawn_and_wait(const std::vector<std::string>& args, const std::string& log) {
  return wait_for(spawn(args, log), log);
}

// Makes |dir| an existing, empty folder.
void empty_folder(const std::string& dir) {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
}

// Reads the decimal length and ":" at |*pos| and the bytes after them.
int parse_field(const std::string& record, size_t* pos, std::string* field) {
  size_t length = 0;
  size_t digits = 0;
  while (*pos < record.size() && record[*pos] >= '0' && record[*pos] <= '9') {
    length = length * 10 + (size_t)(record[*pos] - '0');
    ++*pos;
    ++digits;
  }
  if (digits == 0 || *pos >= record.size() || record[*pos] != ':') return 0;
  ++*pos;
  if (record.size() - *pos < length) return 0;
  field->assign(record, *pos, length);
  *pos += length;
  return 1;
}

}  // namespace

const char kWineFileNotFound[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82"
    "\xf1"
    "\x81\x42";
const char kWineAccessDenied[] =
    "\x83\x41\x83\x4e\x83\x5a\x83\x58\x82\xaa\x8b\x91\x94\xdb\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82"
    "\xbd"
    "\x81\x42";
const char kWineSharingViolation[] = "\x8b\xa4\x97\x4c\x88\xe1\x94\xbd\x82\xc5\x82\xb7\x81\x42";
const char kWineInvalidName[] =
    "\x96\xbc\x91\x4f\x82\xcd\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "\x42";
const char kWineInvalidParameter[] =
    "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x81\x5b\x82\xcd\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82"
    "\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
const char kWineDiskFull[] =
    "\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xaa\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xc5\x82\xb7\x81"
    "\x42";

const char kInformation[] = "information";
const char kWarning[] = "warning";

bool operator==(const Message& a, const Message& b) {
  return a.caption == b.caption && a.text == b.text && a.icon == b.icon;
}

void PrintTo(const Message& message, std::ostream* out) {
  *out << "{caption " << ::testing::PrintToString(message.caption) << ", text "
       << ::testing::PrintToString(message.text) << ", icon "
       << ::testing::PrintToString(message.icon) << "}";
}

std::string utf8_message(const char* format, const std::string& path) {
  std::string text = format;
  size_t slot = text.find("%s");
  if (slot == std::string::npos) return utf8_from_cp932(text);
  return utf8_from_cp932(text.substr(0, slot)) + path + utf8_from_cp932(text.substr(slot + 2));
}

std::string windows_bin() { return kWindowsBin; }

std::string windows_path(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string command_line(const std::string& exe, const std::string& arguments) {
  std::string line = "\"" + windows_path(exe) + "\"";
  if (!arguments.empty()) line += " " + arguments;
  return line;
}

int parse_record(const std::string& record, std::vector<Message>* messages) {
  messages->clear();
  size_t pos = 0;
  while (pos < record.size()) {
    Message message;
    if (!parse_field(record, &pos, &message.caption)) return 0;
    if (!parse_field(record, &pos, &message.text)) return 0;
    if (!parse_field(record, &pos, &message.utf8)) return 0;
    if (!parse_field(record, &pos, &message.icon)) return 0;
    if (pos >= record.size() || record[pos] != '\n') return 0;
    ++pos;
    messages->push_back(message);
  }
  return 1;
}

void WineTest::SetUp() {
  // Once per test program: create or reuse the prefix (fast when it is set).
  static int prefix_status = -2;
  if (prefix_status == -2) {
    fs::create_directories(kE2eDir);
    prefix_status =
        spawn_and_wait({kPrefixScript, "setup", kWinePrefix, favorites_dir(), startup_dir()},
                       std::string(kE2eDir) + "/setup-" + std::to_string(getpid()) + ".log");
  }
  ASSERT_EQ(0, prefix_status) << "cannot set up the Wine prefix " << kWinePrefix;

  for (const char* exe :
       {"nuvdriver.exe", "nuvprep.exe", "nuvmarks.exe", "nuvlink.exe", "nuvcheck.exe"}) {
    ASSERT_TRUE(fs::is_regular_file(tool_path(exe)))
        << tool_path(exe) << " is missing: build the Windows programs first "
        << "(cmake --preset windows && cmake --build --preset windows)";
  }

  empty_folder(favorites_dir());
  empty_folder(startup_dir());

  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  work_dir_ = std::string(kE2eDir) + "/" + name;
  empty_folder(work_dir_);
}

std::string WineTest::favorites_dir() { return std::string(kE2eDir) + "/favorites"; }

// The Startup folder's name holds ü, which code page 932 lacks: a tool that
// went through the ANSI interfaces would save to a "Startup" of its own.
std::string WineTest::startup_dir() { return std::string(kE2eDir) + "/Start\xc3\xbcp"; }

std::string WineTest::tool_path(const char* exe) { return windows_bin() + "/" + exe; }

std::string WineTest::copy_tool(const char* exe, const std::string& folder) {
  fs::create_directories(folder);
  std::string copy = folder + "/" + exe;
  fs::copy_file(tool_path(exe), copy, fs::copy_options::overwrite_existing);
  return copy;
}

StartedRun WineTest::start(const std::string& dir, const std::string& line,
                           const std::vector<std::string>& options) {
  // The record lies outside |dir| so that it is not among the files written.
  static int runs = 0;
  StartedRun started;
  started.record = std::string(kE2eDir) + "/records/run-" + std::to_string(getpid()) + "-" +
                   std::to_string(++runs);
  fs::create_directories(fs::path(started.record).parent_path());
  fs::remove(started.record);
  std::vector<std::string> args = {kWine, tool_path("nuvdriver.exe"), windows_path(started.record),
                                   windows_path(dir), line};
  args.insert(args.end(), options.begin(), options.end());
  started.pid = spawn(args, started.record + ".log");
  return started;
}

ToolRun WineTest::finish(const StartedRun& started) {
  ToolRun result;
  result.exit_code = wait_for(started.pid, started.record + ".log");
  std::string record = read_file(started.record);
  result.recorded = record != "<missing>";
  if (!result.recorded) {
    fprintf(stderr, "wine_harness: no record from nuvdriver.exe (exit code %d)\n",
            result.exit_code);
    record.clear();
  }
  fs::remove(started.record);
  EXPECT_TRUE(parse_record(record, &result.messages))
      << "malformed record " << ::testing::PrintToString(record);
  return result;
}

ToolRun WineTest::run(const std::string& dir, const std::string& line,
                      const std::vector<std::string>& options) {
  // Under a heavy load Wine now and then fails to start a program at all:
  // the driver (exit code 1, no record) or the program the driver starts
  // (CreateProcessW refused with an internal error, kDriverStart). Nothing
  // of the tool ran, so it starts again.
  for (int attempt = 1;; ++attempt) {
    ToolRun result = finish(start(dir, line, options));
    bool not_started = (!result.recorded && result.exit_code == 1) ||
                       (result.exit_code == kDriverStart && result.messages.empty());
    if (!not_started || attempt == 3) return result;
  }
}

std::string WineTest::paused_process(const std::string& pause) {
  std::string id;
  for (int i = 0; i < 2000; ++i) {
    std::string now = std::filesystem::exists(pause) ? read_file(pause) : "";
    if (!now.empty() && now == id) return id;
    id = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::string();
}
