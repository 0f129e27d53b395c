// The POSIX streams: Windows text mode, paths as the file system has them,
// write failures, outputs replaced whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "folder_snapshot.h"
#include "line_utils.h"
#include "platform.h"
#include "read_line.h"
#include "temp_dir.h"
#include "text_mode_cases.h"
#include "unicode.h"

namespace {

std::string read_text(const char* path) {
  FILE* file = open_file(path, "r");
  if (file == nullptr) return "<cannot open>";
  std::string text;
  char chunk[7];  // small reads cross the stream's buffer in every way
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  fclose(file);
  return text;
}

// The tables are the Windows runtime's own behaviour: nuvstreams.exe holds
// the runtime to them under Wine (WindowsStreams in e2e_tests).
TEST(StreamPosix, TextModeReadsAsTheWindowsRuntime) {
  ScopedTempDir dir;
  for (const TextReadCase& c : kTextReadCases) {
    write_file("in.txt", c.on_disk);
    EXPECT_EQ(c.want, read_text("in.txt")) << c.on_disk.substr(0, 20);
  }
}

TEST(StreamPosix, TextModeWritesCrLfAndBinaryWritesBytes) {
  ScopedTempDir dir;
  for (const WriteCase& c : kWriteCases) {
    FILE* out = open_file("out.txt", c.mode);
    ASSERT_NE(nullptr, out) << c.mode;
    for (const std::string& piece : c.pieces) fputs(piece.c_str(), out);
    ASSERT_EQ(1, close_file(out)) << c.mode;
    EXPECT_EQ(c.on_disk, read_file("out.txt")) << c.mode;
  }
}

TEST(StreamPosix, BinaryReadingGivesEveryByteOfSmallAndLargeFiles) {
  ScopedTempDir dir;
  for (const std::string& on_disk : kBinaryReadCases) {
    write_file("in.bin", on_disk);
    FILE* file = open_file("in.bin", "rb");
    ASSERT_NE(nullptr, file);
    std::string got;
    char chunk[7];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) got.append(chunk, count);
    EXPECT_EQ(1, close_file(file));
    EXPECT_EQ(on_disk, got) << on_disk.size() << " bytes";
  }
  ASSERT_EQ(0, mkdir("folder", 0755));
  EXPECT_EQ(nullptr, open_file("folder", "rb"));
  EXPECT_EQ(nullptr, open_file("missing", "rb"));
}

TEST(StreamPosix, LinesLongerThanTheLimitArriveInPieces) {
  static_assert((int)kLongLineLimit == (int)kLineLimit,
                "the table's limit is the tools' line limit");
  ScopedTempDir dir;
  write_file("long.txt", kLongLineSource);
  FILE* file = open_file("long.txt", "r");
  ASSERT_NE(nullptr, file);
  char line[kLineBufferSize];
  for (const std::string& piece : kLongLinePieces) {
    ASSERT_EQ(1, read_line(line, file));
    EXPECT_EQ(piece, line);
  }
  EXPECT_EQ(0, read_line(line, file));
  fclose(file);
}

TEST(StreamPosix, FoldersAndMissingFilesDoNotOpen) {
  ScopedTempDir dir;
  write_file("sub/file", "x");
  static const char* const modes[] = {"r", "rb", "w", "wb"};
  for (const char* mode : modes) {
    EXPECT_EQ(nullptr, open_file("sub", mode)) << mode;
    EXPECT_EQ(nullptr, open_file("missing/file", mode)) << mode;
  }
  long long size = -1;
  EXPECT_EQ(1, get_file_size("sub", &size));
  EXPECT_EQ(1, get_file_size("sub/file", &size));
  EXPECT_EQ(1, size);
  EXPECT_EQ(0, get_file_size("missing", &size));
}

// A FIFO, a device or a socket is a file that cannot be opened for reading,
// found at once: a FIFO without a writer, or /dev/zero, would hang a tool.
TEST(StreamPosix, OnlyRegularFilesOpenForReading) {
  ScopedTempDir dir;
  ASSERT_EQ(0, mkfifo("fifo", 0644));
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_LE(0, sock);
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  strcpy(address.sun_path, "socket");
  ASSERT_EQ(0, bind(sock, (struct sockaddr*)&address, sizeof address));
  ASSERT_EQ(0, symlink("/dev/zero", "zero.url"));
  static const char* const paths[] = {"fifo", "socket", "zero.url", "/dev/zero", "/dev/null"};
  for (const char* path : paths) {
    for (const char* mode : {"r", "rb"})
      EXPECT_EQ(nullptr, open_file(path, mode)) << path << " " << mode;
  }
  close(sock);
  // A file under /proc says it holds 0 bytes, and is read whole all the same.
  FILE* file = open_file("/proc/self/status", "rb");
  ASSERT_NE(nullptr, file);
  char start[5] = "";
  EXPECT_EQ(4u, fread(start, 1, 4, file));
  EXPECT_STREQ("Name", start);
  fclose(file);
}

TEST(StreamPosix, OutputsReplaceTheOldFileOnlyWhenComplete) {
  ScopedTempDir dir;
  write_file("out.txt", "old");
  chmod("out.txt", 0600);
  Output* output = open_output("out.txt", "w");
  ASSERT_NE(nullptr, output);
  fputs("new\n", output_stream(output));
  fflush(output_stream(output));
  // Until the commit the old file is whole and the new one has a name of its
  // own beside it.
  EXPECT_EQ("old", read_file("out.txt"));
  std::string names = folder_names(".");
  EXPECT_EQ(0u, names.find("out.txt out.txt.")) << names;
  EXPECT_EQ(".tmp", names.substr(names.size() - 4)) << names;
  EXPECT_EQ(1, commit_output(output));
  EXPECT_EQ("new\r\n", read_file("out.txt"));  // text mode, as written on Windows
  EXPECT_EQ("out.txt", folder_names("."));
  struct stat status;
  ASSERT_EQ(0, stat("out.txt", &status));
  EXPECT_EQ(0600u, status.st_mode & 0777);  // the old file's permissions

  output = open_output("out.txt", "wb");
  ASSERT_NE(nullptr, output);
  fputs("discarded\n", output_stream(output));
  discard_output(output);
  EXPECT_EQ("new\r\n", read_file("out.txt"));
  EXPECT_EQ("out.txt", folder_names("."));

  output = open_output("fresh.bin", "wb");  // nothing there before
  ASSERT_NE(nullptr, output);
  fputs("a\n", output_stream(output));
  EXPECT_EQ(1, commit_output(output));
  EXPECT_EQ("a\n", read_file("fresh.bin"));
}

// An output that cannot be written is found before anything is written, and
// the file there is left as it was.
TEST(StreamPosix, OutputsThatCannotBeWrittenAreFoundAtOnce) {
  ScopedTempDir dir;
  write_file("folder/keep.txt", "kept");
  ASSERT_EQ(0, mkfifo("fifo", 0644));
  static const char* const paths[] = {"folder", "missing/out.txt", "fifo"};
  for (const char* path : paths) {
    for (const char* mode : {"w", "wb"}) EXPECT_EQ(nullptr, open_output(path, mode)) << path;
  }
  EXPECT_EQ("fifo folder/", folder_names("."));
  EXPECT_EQ("kept", read_file("folder/keep.txt"));
}

// Two runs at once each write a file of their own; the last to finish
// replaces the other's whole.
TEST(StreamPosix, TwoOutputsAtOnceNeverMix) {
  ScopedTempDir dir;
  Output* first = open_output("out.txt", "wb");
  Output* second = open_output("out.txt", "wb");
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  fputs(std::string(100000, '1').c_str(), output_stream(first));
  fputs("2", output_stream(second));
  EXPECT_EQ(1, commit_output(second));
  EXPECT_EQ(1, commit_output(first));
  EXPECT_EQ(std::string(100000, '1'), read_file("out.txt"));
  EXPECT_EQ("out.txt", folder_names("."));
}

TEST(StreamPosix, PathsAreTheFileSystemsBytes) {
  ScopedTempDir dir;
  // Names that no Windows program could open under Wine, or that Shift-JIS
  // cannot hold, are ordinary names here.
  static const char* const names[] = {"\xe8\xa1\xa8\xe3\x82\xbd.txt",
                                      "caf\xc3\xa9.txt",
                                      "x\xc2\xa5..\xc2\xa5y",
                                      "what?.txt",
                                      "a<b>.txt",
                                      "bad\xff.txt"};
  for (const char* name : names) {
    write_file(name, "x\r\n");
    EXPECT_EQ("x\n", read_text(name)) << name;
    long long size = 0;
    EXPECT_EQ(1, get_file_size(name, &size)) << name;
    EXPECT_EQ(3, size) << name;
  }
  EXPECT_EQ(nullptr, open_file("\x95\x5c\x83\x5c.txt", "r"));  // Shift-JIS names another file
}

TEST(StreamPosix, AFullDiskFailsTheClose) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ScopedTempDir dir;
  ASSERT_EQ(0, symlink("/dev/full", "full.out"));
  static const char* const modes[] = {"w", "wb"};
  for (const char* mode : modes) {
    FILE* file = open_file("full.out", mode);
    ASSERT_NE(nullptr, file) << mode;
    fputs("short\n", file);  // stays in the buffer until the close
    EXPECT_EQ(0, close_file(file)) << mode;
  }
}

}  // namespace

namespace {

// A process id that runs no more: a child that has ended and been waited for.
pid_t ended_process() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// Before an output starts, the new files that killed runs left beside it go:
// names of exactly the shape of an output's new file whose process no longer
// runs. A running process' file, every other name and what a link points to
// stay; an entry that cannot be removed (a folder) stays without a word.
TEST(StreamPosix, OutputsRemoveTheNewFilesOfEndedRunsOnly) {
  ScopedTempDir dir;
  const std::string dead = std::to_string(ended_process());
  const std::string live = std::to_string(getpid());
  write_file("sub/victim", "victim");
  write_file("sub/out.txt", "old");
  static const struct {
    const char* name;  // $ stands for the ended process, @ for this one
    bool removed;
  } cases[] = {
      {"out.txt.$-1.tmp", true},      {"out.txt.$-9.tmp", true},
      {"out.txt.$-2.tmp", true},  // a link: the link goes, not what it names
      {"out.txt.@-1.tmp", false},     {"out.txt.1-1.tmp", false},  // init runs
      {"out.txt.$-1.tmp.bak", false}, {"out.txt.$-01.tmp", false},
      {"out.txt.0$-1.tmp", false},    {"out.txt.$.tmp", false},
      {"out.txt.$-1.TMP", false},     {"xout.txt.$-1.tmp", false},
      {"other.txt.$-1.tmp", false},   {"out.txt.99999999999-1.tmp", false},
  };
  std::string kept;
  for (const auto& c : cases) {
    std::string name = c.name;
    size_t at;
    while ((at = name.find('$')) != std::string::npos) name.replace(at, 1, dead);
    while ((at = name.find('@')) != std::string::npos) name.replace(at, 1, live);
    if (strstr(c.name, "-2.tmp") != nullptr) {
      ASSERT_EQ(0, symlink("victim", ("sub/" + name).c_str()));
    } else {
      write_file("sub/" + name, "left");
    }
    if (!c.removed) kept += " " + name;
  }
  const std::string folder = "out.txt." + dead + "-3.tmp";
  write_file("sub/" + folder + "/inside", "inside");

  Output* output = open_output("sub/out.txt", "wb");
  ASSERT_NE(nullptr, output);
  discard_output(output);

  std::string names = folder_names("sub");
  for (const auto& c : cases) {
    std::string name = c.name;
    size_t at;
    while ((at = name.find('$')) != std::string::npos) name.replace(at, 1, dead);
    while ((at = name.find('@')) != std::string::npos) name.replace(at, 1, live);
    EXPECT_EQ(!c.removed, (" " + names + " ").find(" " + name + " ") != std::string::npos)
        << name << " in " << names;
  }
  EXPECT_NE(std::string::npos, names.find(folder + "/")) << names;
  EXPECT_EQ("victim", read_file("sub/victim"));
  EXPECT_EQ("inside", read_file("sub/" + folder + "/inside"));
  EXPECT_EQ("old", read_file("sub/out.txt"));
}

// A new file is always created afresh: where its name is taken by a link to
// another file, another file's hard link, a folder or a FIFO (this process'
// own names, which no clean-up touches), the output takes the next name and
// leaves what stands there as it was.
TEST(StreamPosix, OutputsNeverOpenANameThatIsTaken) {
  ScopedTempDir dir;
  write_file("victim", "victim");
  write_file("out.txt", "old");
  // The next name this process would take: the one after the output's own.
  Output* probe = open_output("out.txt", "wb");
  ASSERT_NE(nullptr, probe);
  std::string names = folder_names(".");
  discard_output(probe);
  const std::string prefix = "out.txt." + std::to_string(getpid()) + "-";
  size_t at = names.find(prefix);
  ASSERT_NE(std::string::npos, at) << names;
  unsigned long next = strtoul(names.c_str() + at + prefix.size(), nullptr, 10) + 1;
  const std::string taken[4] = {
      prefix + std::to_string(next) + ".tmp", prefix + std::to_string(next + 1) + ".tmp",
      prefix + std::to_string(next + 2) + ".tmp", prefix + std::to_string(next + 3) + ".tmp"};
  ASSERT_EQ(0, symlink("victim", taken[0].c_str()));
  ASSERT_EQ(0, link("victim", taken[1].c_str()));
  ASSERT_EQ(0, mkdir(taken[2].c_str(), 0755));
  ASSERT_EQ(0, mkfifo(taken[3].c_str(), 0644));

  Output* output = open_output("out.txt", "wb");
  ASSERT_NE(nullptr, output);
  fputs("new", output_stream(output));
  EXPECT_EQ(1, commit_output(output));

  EXPECT_EQ("new", read_file("out.txt"));
  EXPECT_EQ("victim", read_file("victim"));
  // The four names as they were, and no new file left.
  names = " " + folder_names(".") + " ";
  for (const std::string& name : taken) {
    EXPECT_NE(std::string::npos, names.find(" " + name + (&name == &taken[2] ? "/ " : " ")))
        << name << " in " << names;
  }
  EXPECT_EQ(6u, std::count(names.begin(), names.end(), ' ') - 1) << names;
  struct stat status;
  ASSERT_EQ(0, lstat(taken[0].c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(0, lstat(taken[3].c_str(), &status));
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
