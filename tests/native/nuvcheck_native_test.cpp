// The native nuvcheck of this build: its findings printed one a line in
// UTF-8 on standard output, and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char kNuvcheck[] = NUV_NATIVE_NUVCHECK;
const char kSourceDir[] = NUV_SOURCE_DIR;

struct CheckRun {
  int exit_code;
  std::string output;  // standard output
};

// Runs nuvcheck with |arguments| in the folder |dir| (paths without quotes);
// with |with_messages| its messages (stderr) are in the output too.
CheckRun run_check(const std::string& dir, const std::string& arguments,
                   bool with_messages = false) {
  std::string command = "cd '" + dir + "' && LC_ALL=C.UTF-8 '" + kNuvcheck + "' " + arguments;
  if (with_messages) command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return CheckRun{-1, ""};
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  int status = pclose(pipe);
  return CheckRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The findings of examples/nuvconfs-broken in UTF-8, spelled out, so that
// the conversion is checked against bytes of its own.
const char kBrokenOutput[] =
    "nuvconfs/accel.user:3: \xe4\xb8\x8d\xe6\x98\x8e\xe3\x81\xaa\xe3\x82\xb3\xe3\x83\x9e\xe3\x83"
    "\xb3\xe3\x83\x89\xe5\x90\x8d CMD_COPYY (CMD_COPY?)\n"
    "nuvconfs/accel.user:4: \xe4\xbf\xae\xe9\xa3\xbe\xe3\x82\xad\xe3\x83\xbc\xe3\x81\xa7\xe3\x81"
    "\xaf\xe3\x81\xaa\xe3\x81\x84\xe8\xaa\x9e WIN\n"
    "nuvconfs/accel.user:5: \xe3\x80\x8c=\xe3\x80\x8d\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81"
    "\xbe\xe3\x81\x9b\xe3\x82\x93 CMD_FIND CTRL+F\n"
    "nuvconfs/accel.user:6: \xe3\x81\x93\xe3\x81\xae\xe3\x82\xad\xe3\x83\xbc\xe3\x81\xaf\xe3\x81"
    "\xbb\xe3\x81\x8b\xe3\x81\xae\xe3\x82\xb3\xe3\x83\x9e\xe3\x83\xb3\xe3\x83\x89\xe3\x81\xab\xe3"
    "\x82\x82\xe5\x89\xb2\xe3\x82\x8a\xe5\xbd\x93\xe3\x81\xa6\xe3\x82\x89\xe3\x82\x8c\xe3\x81\xa6"
    "\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99 CTRL+T\n"
    "nuvconfs/menu.user:4: \xe4\xb8\x8d\xe6\x98\x8e\xe3\x81\xaa\xe3\x82\xb3\xe3\x83\x9e\xe3\x83"
    "\xb3\xe3\x83\x89\xe5\x90\x8d CMD_COPYY (CMD_COPY?)\n"
    "nuvconfs/menu.user:5: \xe3\x80\x8c=\xe3\x80\x8d\xe3\x80\x8c{\xe3\x80\x8d\xe3\x80\x8c}\xe3\x80"
    "\x8d\xe3\x80\x8c-\xe3\x80\x8d\xe3\x81\xae\xe3\x81\xa9\xe3\x82\x8c\xe3\x82\x82\xe3\x81\xaa\xe3"
    "\x81\x84\xe8\xa1\x8c \xe8\xb2\xbc\xe3\x82\x8a\xe4\xbb\x98\xe3\x81\x91(&P) CMD_PASTE\n"
    "nuvconfs/menu.user:7: \xe6\x9c\x80\xe4\xb8\x8a\xe4\xbd\x8d\xe3\x81\xae\xe3\x80\x8c}\xe3\x80"
    "\x8d\xe3\x81\xa7\xe3\x83\xa1\xe3\x83\x8b\xe3\x83\xa5\xe3\x83\xbc\xe3\x81\x8c\xe7\xb5\x82\xe3"
    "\x82\x8f\xe3\x82\x8a\xe3\x80\x81\xe5\xbe\x8c\xe3\x81\xae\xe8\xa1\x8c\xe3\x81\xaf\xe8\xaa\xad"
    "\xe3\x81\xbe\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93 }\n"
    "nuvconfs/toolbar.user:3: \xe4\xb8\x8d\xe6\x98\x8e\xe3\x81\xaa\xe3\x82\xb3\xe3\x83\x9e\xe3\x83"
    "\xb3\xe3\x83\x89\xe5\x90\x8d CMD_GO_FORWRD (CMD_GO_FORWARD?)\n"
    "nuvconfs/toolbar.user:4: \xe9\xa0\x85\xe7\x9b\xae\xe3\x81\xae\xe6\x95\xb0\xe3\x81\x8c"
    "3\xe3\x81\x8b\xe3\x82\x89"
    "5\xe3\x81\xa7\xe3\x81\xaf\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93 "
    "CMD_RELOAD = \xe5\x86\x8d\xe8\xaa\xad\xe3\x81\xbf\xe8\xbe\xbc\xe3\x81\xbf, 3\n";

// ファイルがありません
#define MISSING                                                                                  \
  "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81" \
  "\xbe\xe3\x81\x9b\xe3\x82\x93\n"

void copy_sources(const std::string& from, const std::string& dir) {
  for (const auto& entry : fs::directory_iterator(from)) {
    write_file(dir + "/nuvconfs/" + entry.path().filename().string(),
               read_file(entry.path().string()));
  }
}

// Sources in |dir| without findings but for those of |accel|.
void write_sources(const std::string& dir, const std::string& accel) {
  write_file(dir + "/nuvconfs/accel.user", accel);
  write_file(dir + "/nuvconfs/menu.user", "A = CMD_NEW_TAB\r\n");
  write_file(dir + "/nuvconfs/toolbar.user", "H\r\n");
  write_file(dir + "/nuvconfs/addressbar.user", "H\r\n");
}

TEST(NuvcheckNative, PrintsTheBrokenExamplesFindingsAndFails) {
  for (const char* arguments : {"", "--stdout"}) {
    ScopedTempDir temp;
    copy_sources(std::string(kSourceDir) + "/examples/nuvconfs-broken", temp.path());
    CheckRun result = run_check(temp.path(), arguments);
    EXPECT_EQ(1, result.exit_code) << arguments;
    EXPECT_EQ(kBrokenOutput, result.output) << arguments;
    EXPECT_FALSE(fs::exists(temp.path() + "/nuvconfs/nuvcheck.txt")) << arguments;
  }
}

TEST(NuvcheckNative, PrintsNothingAndSucceedsWithoutFindings) {
  ScopedTempDir temp;
  write_sources(temp.path(), "CMD_NEW_TAB = CTRL+T\r\n");
  CheckRun result = run_check(temp.path(), "--stdout");
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ("", result.output);
}

// Without nuvconfs nuvcheck cannot do its job: one message with the full
// path looked for, status 2, nothing written.
TEST(NuvcheckNative, MissingFolderIsOneMessageAndStatusTwo) {
  ScopedTempDir temp;
  CheckRun result = run_check(temp.path(), "", true);
  EXPECT_EQ(2, result.exit_code);
  // nuvcheck: nuvconfs フォルダーがありません
  EXPECT_EQ(
      "nuvcheck: nuvconfs \xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc\xe3\x81\x8c"
      "\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\n" +
          temp.path() + "/nuvconfs\n",
      result.output);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(NuvcheckNative, MissingSourcesGiveAFindingEach) {
  ScopedTempDir temp;
  fs::create_directories(temp.path() + "/nuvconfs");
  CheckRun result = run_check(temp.path(), "");
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ("nuvconfs/accel.user: " MISSING "nuvconfs/menu.user: " MISSING
            "nuvconfs/toolbar.user: " MISSING "nuvconfs/addressbar.user: " MISSING,
            result.output);
}

// Bytes that are no Shift-JIS character are shown by their value, and a
// lead byte at the end of the text leaves the line end in place.
TEST(NuvcheckNative, BytesThatAreNoCp932PrintAsQuestionMarks) {
  ScopedTempDir temp;
  write_sources(temp.path(), "CMD_COPY = \x82 \x82\r\n");
  CheckRun result = run_check(temp.path(), "");
  EXPECT_EQ(1, result.exit_code);
  // Shift-JISではないバイト
  EXPECT_EQ(
      "nuvconfs/accel.user:1: Shift-JIS\xe3\x81\xa7\xe3\x81\xaf\xe3\x81\xaa\xe3\x81\x84"
      "\xe3\x83\x90\xe3\x82\xa4\xe3\x83\x88 CMD_COPY = \\x82 \\x82\n",
      result.output);
}

#if defined(__SANITIZE_ADDRESS__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

// The peak memory in kB of nuvcheck run in |dir|, its standard output
// going to |out|; -1 when it did not run to its end.
long check_peak_kb(const std::string& dir, const std::string& out) {
  int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = start_program({kNuvcheck}, {"LC_ALL=C.UTF-8"}, dir, fd, -1);
  close(fd);
  int status;
  struct rusage usage;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  return usage.ru_maxrss;
}

// Findings go out as they are found: a million of them take no more memory
// than a clean source of as many lines, and every one is printed.
TEST(NuvcheckNative, AMillionFindingsTakeNoMoreMemoryThanNone) {
  const int kLines = 1000000;
  std::string bad, clean;
  for (int i = 0; i < kLines; ++i) {
    bad += "x\x01\r\n";
    clean += "# x\r\n";
  }
  ScopedTempDir temp;
  write_sources(temp.path(), clean);
  long clean_kb = check_peak_kb(temp.path(), temp.path() + "/clean.txt");
  write_sources(temp.path(), bad);
  long bad_kb = check_peak_kb(temp.path(), temp.path() + "/bad.txt");
  ASSERT_GT(clean_kb, 0);
  ASSERT_GT(bad_kb, 0);
  // The address sanitizer keeps freed memory in quarantine: its figures
  // say nothing of the program's own.
  if (!kSanitized) {
    EXPECT_LT(bad_kb, clean_kb + 4096) << "clean " << clean_kb << " kB, bad " << bad_kb << " kB";
  }
  EXPECT_EQ("", read_file(temp.path() + "/clean.txt"));
  std::string printed = read_file(temp.path() + "/bad.txt");
  EXPECT_EQ((size_t)kLines, (size_t)std::count(printed.begin(), printed.end(), '\n'));
  // 「=」がありません, the control byte escaped
  const std::string last = "nuvconfs/accel.user:" + std::to_string(kLines) +
                           ": \xe3\x80\x8c=\xe3\x80\x8d\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a"
                           "\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93 x\\x01\n";
  ASSERT_GE(printed.size(), last.size());
  EXPECT_EQ(last, printed.substr(printed.size() - last.size()));
}

}  // namespace
