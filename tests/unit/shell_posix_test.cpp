// The POSIX shell side against real folders: listings as Wine shows them,
// names as the file system has them, the module path, the special folders
// and the message text.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform.h"
#include "temp_dir.h"

namespace {

typedef std::vector<std::pair<std::string, unsigned long> > Entries;

// Every entry of the listing of |pattern|, in order; false when find_first
// fails.
bool list(const std::string& pattern, Entries* entries,
          ListingDetail detail = kListEveryAttribute) {
  entries->clear();
  ListingEntry entry;
  Listing* listing = find_first(pattern.c_str(), detail, &entry);
  if (listing == nullptr) return false;
  do {
    entries->push_back(std::make_pair(std::string(entry.name), entry.attributes));
  } while (find_next(listing, &entry));
  find_close(listing);
  return true;
}

// The attributes of |name| in |entries|, or -1 when it is not there.
long attributes_of(const Entries& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].first == name) return (long)entries[i].second;
  }
  return -1;
}

void make_folder(const std::string& path) { ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << path; }

// Sets $HOME for one test and puts the old value back.
class ScopedHome {
 public:
  explicit ScopedHome(const char* value) {
    const char* old = getenv("HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value == nullptr) {
      unsetenv("HOME");
    } else {
      setenv("HOME", value, 1);
    }
  }
  ~ScopedHome() {
    if (had_) {
      setenv("HOME", old_.c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

 private:
  bool had_;
  std::string old_;
};

// Lists "box" with each detail and expects the |count| names of |want|, in
// that order.
void expect_box_order(const char* const* want, size_t count) {
  for (ListingDetail detail : {kListEveryAttribute, kListKindOnly}) {
    Entries entries;
    ASSERT_TRUE(list("box/*", &entries, detail));
    ASSERT_EQ(count, entries.size()) << detail;
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(want[i], entries[i].first) << i;
  }
}

// Wine sorts what readdir gives: by the UTF-16 names in upper case ("a"
// before "B", "_x" after "zz"), then by the names as they are.
TEST(ShellPosix, ListingGivesDotEntriesFirstThenWineOrder) {
  ScopedTempDir temp;
  make_folder("box");
  static const char* const names[] = {"b.url", "_x", "a", "zz", ".c", "m.txt", "B", "\xc3\xa9"};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    write_file(std::string("box/") + names[i], "x");
  }
  static const char* const want[] = {".",     "..",    ".c", "a",  "B",
                                     "b.url", "m.txt", "zz", "_x", "\xc3\xa9"};
  expect_box_order(want, sizeof want / sizeof want[0]);
}

// Names that differ in case only, ASCII starts that go on in other
// characters, and units beyond ASCII: the order of their UTF-16 units in
// upper case, ties by the units as they are. A surrogate pair (the emoji,
// D83D DE00) comes before U+FF7B as UTF-16 has it, not as code points do.
TEST(ShellPosix, ListingOrdersByUpperCaseUtf16Units) {
  ScopedTempDir temp;
  static const char* const want[] = {
      ".",
      "..",
      "A",
      "a",
      "aB",
      "ab",
      "eZ",
      "ez",
      "xf",
      "x\xc3\x89",  // xÉ
      "x\xc3\xa9",  // xé
      "Z",
      "_",
      "\xc3\x89",  // É
      "\xc3\xa9",  // é
      "\xe3\x82\xb5\xe3\x82\xa4\xe3\x83\x88"
      "1",  // サイト1
      "\xe3\x82\xb5\xe3\x82\xa4\xe3\x83\x88"
      "10",  // サイト10
      "\xe3\x82\xb5\xe3\x82\xa4\xe3\x83\x88"
      "2",                 // サイト2
      "\xf0\x9f\x98\x80",  // U+1F600
      "\xef\xbd\xbb",      // U+FF7B, half-width サ
  };
  make_folder("box");
  // Made in reverse, so that readdir is unlikely to give the order by chance.
  for (size_t i = sizeof want / sizeof want[0]; i-- > 2;) {
    write_file(std::string("box/") + want[i], "x");
  }
  expect_box_order(want, sizeof want / sizeof want[0]);
}

// The listing of kinds gives the same entries in the same order, with the
// folder and reparse-point bits that a walk looks at.
TEST(ShellPosix, ListingAttributesMatchWineWhenEntriesDiffer) {
  ScopedTempDir temp;
  make_folder("box");
  make_folder("box/folder");
  make_folder("box/rofolder");
  make_folder("box/.dotfolder");
  write_file("box/plain.txt", "x");
  write_file("box/ro.txt", "x");
  write_file("box/.dotfile", "x");
  ASSERT_EQ(0, chmod("box/rofolder", 0555));
  ASSERT_EQ(0, chmod("box/ro.txt", 0444));
  ASSERT_EQ(0, symlink("folder", "box/linkfolder"));
  ASSERT_EQ(0, symlink("rofolder", "box/linkrofolder"));
  ASSERT_EQ(0, symlink("plain.txt", "box/linkfile"));
  ASSERT_EQ(0, symlink("nothing-here", "box/dangling"));
  ASSERT_EQ(0, mkfifo("box/fifo", 0644));

  static const struct {
    const char* in;
    long want;       // -1 for an entry that is not listed
    long want_kind;  // kAttrDirectory and kAttrReparsePoint of the listing of kinds
  } cases[] = {
      {".", 16, 16},
      {"..", 16, 16},
      {"folder", 16, 16},
      {"rofolder", 17, 16},    // no write bit for anyone: read-only
      {".dotfolder", 18, 16},  // dot names are hidden
      {"plain.txt", 32, 0},    // every file has the archive bit
      {"ro.txt", 33, 0},
      {".dotfile", 34, 0},
      {"linkfolder", 1040, 1040},    // a link to a folder is a reparse point
      {"linkrofolder", 1041, 1040},  // described by its target
      {"linkfile", 32, 0},           // a link to a file looks like the file
      {"dangling", -1, -1},          // a link that leads nowhere is not listed
      {"fifo", 32, 0},
  };
  Entries every, kinds;
  ASSERT_TRUE(list("box/*", &every, kListEveryAttribute));
  ASSERT_TRUE(list("box/*", &kinds, kListKindOnly));
  EXPECT_EQ(sizeof cases / sizeof cases[0] - 1, every.size());
  ASSERT_EQ(every.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(every[i].first, kinds[i].first) << i;
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, attributes_of(every, c.in)) << c.in;
    long kind = attributes_of(kinds, c.in);
    EXPECT_EQ(c.want_kind, kind < 0 ? kind : kind & (kAttrDirectory | kAttrReparsePoint)) << c.in;
  }
  chmod("box/rofolder", 0755);
}

// Runs |body| as a user that owns nothing here (nobody, when the tests run as
// root, who may search every folder) and returns its exit code.
int run_as_plain_user(int (*body)()) {
  if (geteuid() != 0) return body();
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
  return WEXITSTATUS(status);
}

// 0 when "open/*" lists its entry and "unsearchable/*" nothing, in both
// details; the bit of each failure otherwise.
int list_open_and_unsearchable() {
  int failures = 0;
  for (ListingDetail detail : {kListEveryAttribute, kListKindOnly}) {
    Entries entries;
    if (!list("open/*", &entries, detail) || entries.size() != 3 || entries[2].first != "a.url") {
      failures |= 1 << (2 * detail);
    }
    if (list("unsearchable/*", &entries, detail)) failures |= 2 << (2 * detail);
  }
  return failures;
}

// A folder that may be read but not searched (r without x) gives its names
// and the status of none of them; Wine then lists nothing in it, and so does
// the listing of kinds, which could have the kinds from the names alone.
TEST(ShellPosix, FolderThatCannotBeSearchedListsNothing) {
  ScopedTempDir temp;
  ASSERT_EQ(0, chmod(temp.path().c_str(), 0755));
  write_file("open/a.url", "x");
  write_file("unsearchable/a.url", "x");
  make_folder("unsearchable/sub");
  ASSERT_EQ(0, chmod("open", 0755));
  ASSERT_EQ(0, chmod("unsearchable", 0644));
  EXPECT_EQ(0, run_as_plain_user(list_open_and_unsearchable));
  chmod("unsearchable", 0755);
}

// The bytes of |file| to its end, which it closes; "<null>" for no file and
// "<error>" for a read error.
std::string read_whole(FILE* file) {
  if (file == nullptr) return "<null>";
  std::string got;
  char chunk[1000];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) got.append(chunk, count);
  bool failed = ferror(file) != 0;
  fclose(file);
  return failed ? "<error>" : got;
}

// The bytes read_listed_file reads from |entry|: "<null>" when it does not
// open and "<error>" for a read error.
std::string read_listed(Listing* listing, const ListingEntry& entry, const std::string& path) {
  std::string bytes = "<unset>";
  if (read_listed_file(listing, &entry, path.c_str(), &bytes)) return bytes;
  return bytes.empty() ? "<null>" : "<error>";
}

// |size| bytes that differ from one 4096-byte block to the next.
std::string blocks(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += (char)('a' + (i / 4096 + i) % 26);
  return bytes;
}

// Each entry of "box" but "." and "..", opened through the listing with
// |detail|, after |change| (unless null) has been called with its path: the
// bytes read from each name, "<null>" where none opened.
std::map<std::string, std::string> open_each_listed(ListingDetail detail,
                                                    void (*change)(const std::string&)) {
  std::map<std::string, std::string> opened;
  ListingEntry entry;
  Listing* listing = find_first("box/*", detail, &entry);
  if (listing == nullptr) return opened;
  do {
    if (strcmp(entry.name, ".") == 0 || strcmp(entry.name, "..") == 0) continue;
    const std::string path = std::string("box/") + entry.name;
    if (change != nullptr) change(path);
    opened[entry.name] = read_listed(listing, entry, path);
  } while (find_next(listing, &entry));
  find_close(listing);
  return opened;
}

// A listed entry opens as open_file opens its path, whatever the detail of
// the listing: small files, files around the size of the first read, large
// ones, a link to a file; a FIFO, a device or a folder does not open.
TEST(ShellPosix, ListedFilesOpenAsOpenFileOpensThem) {
  ScopedTempDir temp;
  const std::string shortcut = "[InternetShortcut]\r\nURL=http://example.com/\r\n";
  const std::map<std::string, std::string> want = {
      {"empty.url", ""},          {"small.url", shortcut},    {"4095.url", blocks(4095)},
      {"4096.url", blocks(4096)}, {"4097.url", blocks(4097)}, {"large.url", blocks(100000)},
      {"link.url", shortcut},     {"fifo.url", "<null>"},     {"zero.url", "<null>"},
      {"null.url", "<null>"},     {"folder.url", "<null>"},
  };
  for (const auto& file : want) {
    if (file.second != "<null>") write_file("box/" + file.first, file.second);
  }
  ASSERT_EQ(0, unlink("box/link.url"));
  ASSERT_EQ(0, symlink("small.url", "box/link.url"));
  ASSERT_EQ(0, mkfifo("box/fifo.url", 0644));
  ASSERT_EQ(0, symlink("/dev/zero", "box/zero.url"));
  ASSERT_EQ(0, symlink("/dev/null", "box/null.url"));
  make_folder("box/folder.url");
  for (const auto& file : want) {
    EXPECT_EQ(file.second, read_whole(open_file(("box/" + file.first).c_str(), "rb")))
        << file.first;
  }
  for (ListingDetail detail : {kListEveryAttribute, kListKindOnly}) {
    EXPECT_EQ(want, open_each_listed(detail, nullptr)) << detail;
  }
}

// The writing ends of the FIFOs that hold bytes, closed by their test.
std::vector<int> fifo_writers;

// A listed file whose path is too long for the system opens no more than
// its path does, although its name alone would open in the listed folder.
TEST(ShellPosix, ListedFilesWithPathsTooLongForTheSystemDoNotOpen) {
  ScopedTempDir temp;
  // Folders of 199 characters (one of 200 or a shorter last one for what is
  // left) up to a folder path of PATH_MAX - 102 bytes: a name of 100 then
  // gives a path of PATH_MAX - 1 bytes, the longest the system opens, and a
  // name of 101 one that is a byte longer.
  const size_t goal = PATH_MAX - 102;
  ASSERT_LT(temp.path().size() + 400, goal);
  size_t left = goal - temp.path().size();  // each folder takes its name and a "/"
  std::vector<size_t> lengths(left / 200, 199);
  if (left % 200 == 1) lengths[0] = 200;
  if (left % 200 > 1) lengths.push_back(left % 200 - 1);
  std::string folder = temp.path();
  std::string relative = ".";
  for (size_t i = 0; i < lengths.size(); ++i) {
    const std::string name(lengths[i], (char)('a' + i % 26));
    folder += "/" + name;
    relative += "/" + name;
    make_folder(relative);
  }
  ASSERT_EQ(goal, folder.size());
  const std::string fits(100, 'f');
  const std::string too_long(101, 't');
  write_file(relative + "/" + fits, "fits");
  write_file(relative + "/" + too_long, "too long");
  const std::map<std::string, std::string> want = {{fits, "fits"}, {too_long, "<null>"}};
  std::map<std::string, std::string> opened;
  ListingEntry entry;
  Listing* listing = find_first((folder + "/*").c_str(), kListKindOnly, &entry);
  ASSERT_NE(nullptr, listing);
  do {
    if (entry.name[0] == '.') continue;
    const std::string path = folder + "/" + entry.name;
    opened[entry.name] = read_listed(listing, entry, path);
    EXPECT_EQ(opened[entry.name], read_whole(open_file(path.c_str(), "rb"))) << path.size();
  } while (find_next(listing, &entry));
  find_close(listing);
  EXPECT_EQ(want, opened);
}

// What stands at |path| now: a FIFO, a FIFO that holds bytes, a device, an
// empty device, a folder, nothing, or another file, by the name's first
// letters.
void replace_entry(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  unlink(path.c_str());
  if (name == "fifo.url") {
    mkfifo(path.c_str(), 0644);
  } else if (name == "full-fifo.url") {
    mkfifo(path.c_str(), 0644);
    // Open for reading and writing, the FIFO keeps what is written.
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0 || write(fd, "URL=x\n", 6) != 6) abort();
    fifo_writers.push_back(fd);
  } else if (name == "zero.url") {
    symlink("/dev/zero", path.c_str());
  } else if (name == "null.url") {
    symlink("/dev/null", path.c_str());
  } else if (name == "folder.url") {
    mkdir(path.c_str(), 0755);
  } else if (name == "other.url") {
    write_file(path, "other");
  }
}

// An entry listed as a file is not asked again what it is where a read
// tells: one that was replaced after the listing by a FIFO, a device or a
// folder, or removed, does not open, and no read waits; another file in its
// place opens as itself.
TEST(ShellPosix, ListedFilesReplacedSinceNeverOpenAsFiles) {
  ScopedTempDir temp;
  const std::map<std::string, std::string> want = {
      {"fifo.url", "<null>"}, {"full-fifo.url", "<null>"}, {"zero.url", "<null>"},
      {"null.url", "<null>"}, {"folder.url", "<null>"},    {"gone.url", "<null>"},
      {"other.url", "other"},
  };
  for (ListingDetail detail : {kListEveryAttribute, kListKindOnly}) {
    std::filesystem::remove_all("box");
    for (const auto& file : want) write_file("box/" + file.first, "[InternetShortcut]\r\n");
    EXPECT_EQ(want, open_each_listed(detail, replace_entry)) << detail;
  }
  for (int fd : fifo_writers) close(fd);
  fifo_writers.clear();
}

TEST(ShellPosix, ListingOfReadOnlyFolderMarksItsSelfEntry) {
  ScopedTempDir temp;
  make_folder("ro");
  ASSERT_EQ(0, chmod("ro", 0555));
  Entries entries;
  ASSERT_TRUE(list("ro/*", &entries));
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(std::make_pair(std::string("."), 17ul), entries[0]);
  EXPECT_EQ(std::make_pair(std::string(".."), 16ul), entries[1]);
  chmod("ro", 0755);
}

TEST(ShellPosix, ListingNamesAreTheFileSystemsBytes) {
  ScopedTempDir temp;
  static const char* const names[] = {
      "\xe8\xa1\xa8.url",                          // 表
      "\xed\x95\x9c.txt",                          // a Hangul syllable
      "caf\xc3\xa9",      "x\xc2\xa5..\xc2\xa5y",  // é, ¥
      "what?*",           "plain",
  };
  for (const char* name : names) write_file(std::string("box/") + name, "x");
  write_file("\xe8\xa1\xa8/\xe3\x82\xbd.url", "x");
  Entries entries;
  ASSERT_TRUE(list("box/*", &entries));
  EXPECT_EQ(2 + sizeof names / sizeof names[0], entries.size());
  for (const char* name : names) EXPECT_EQ(32, attributes_of(entries, name)) << name;
  ASSERT_TRUE(list(temp.path() + "/\xe8\xa1\xa8/*", &entries));
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("\xe3\x82\xbd.url", entries[2].first);
}

TEST(ShellPosix, FindFirstFailsWhenFolderCannotBeListed) {
  ScopedTempDir temp;
  write_file("file.txt", "x");
  make_folder("box");
  static const struct {
    const char* in;
  } cases[] = {
      {"missing/*"},
      {"file.txt/*"},  // a file where the folder should be
      {"box"},         // no "/*"
      {"box/*.url"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    ListingEntry entry;
    Listing* listing = find_first(cases[i].in, kListEveryAttribute, &entry);
    EXPECT_EQ(nullptr, listing) << cases[i].in;
    if (listing != nullptr) find_close(listing);
  }
}

TEST(ShellPosix, ModulePathEndsInProgramName) {
  std::string got = "x";
  ASSERT_EQ(1, get_module_path(&got));
  const std::string tail = "/shell_tests";
  ASSERT_GT(got.size(), tail.size());
  EXPECT_EQ(tail, got.substr(got.size() - tail.size()));
  EXPECT_EQ('/', got[0]);
}

TEST(ShellPosix, SpecialFoldersLieBelowHome) {
  ScopedTempDir temp;
  make_folder("u");
  make_folder("u/Favorites");
  make_folder("u/.config");
  make_folder("u/.config/autostart");
  make_folder("\xe8\xa1\xa8");
  make_folder("\xe8\xa1\xa8/Favorites");
  make_folder("bare");  // no Favorites: the shell would give no location
  write_file("file/Favorites", "x");
  const std::string u = temp.path() + "/u";
  const std::string hyo = temp.path() + "/\xe8\xa1\xa8";
  const struct {
    std::string in;  // $HOME; "-" for none
    SpecialFolder folder;
    FolderResult result;
    std::string want;
  } cases[] = {
      {u, kFavoritesFolder, kFolderFound, u + "/Favorites"},
      {u + "/", kFavoritesFolder, kFolderFound, u + "/Favorites"},
      {u, kStartupFolder, kFolderFound, u + "/.config/autostart"},
      {hyo, kFavoritesFolder, kFolderFound, hyo + "/Favorites"},
      {temp.path() + "/bare", kFavoritesFolder, kFolderNoLocation, ""},
      {temp.path() + "/bare", kStartupFolder, kFolderNoLocation, ""},
      {temp.path() + "/file", kFavoritesFolder, kFolderNoLocation, ""},  // a file of that name
      {"", kFavoritesFolder, kFolderNoLocation, ""},
      {"-", kFavoritesFolder, kFolderNoLocation, ""},
  };
  for (const auto& c : cases) {
    ScopedHome home(c.in == "-" ? nullptr : c.in.c_str());
    std::string path = "x";
    EXPECT_EQ(c.result, get_special_folder(c.folder, &path)) << c.in;
    EXPECT_EQ(c.want, path) << c.in;
  }
}

// What show_message writes to stderr.
std::string message_output(const char* caption, const char* text) {
  fflush(stderr);
  int saved = dup(2);
  FILE* capture = tmpfile();
  if (saved < 0 || capture == nullptr) abort();
  dup2(fileno(capture), 2);
  show_message(caption, text, kIconWarning);
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string got;
  rewind(capture);
  for (int c; (c = fgetc(capture)) != EOF;) got += (char)c;
  fclose(capture);
  return got;
}

TEST(ShellPosix, MessageGoesToStderrInTerminalCharset) {
  // The terminal's character set is read once, at the first message.
  setenv("LC_ALL", "C.UTF-8", 1);
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      // 表 and the ideographic space
      {"\xe8\xa1\xa8\xe3\x80\x80"
       "A",
       "nuvlink: \xe8\xa1\xa8\xe3\x80\x80"
       "A\n"},
      {"%s %d", "nuvlink: %s %d\n"},
      {"a\xff"
       "z",
       "nuvlink: a?z\n"},                  // not UTF-8
      {"end\xe8\xa1", "nuvlink: end?\n"},  // cut short
      {"", "nuvlink: \n"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(cases[i].want, message_output("nuvlink", cases[i].in)) << cases[i].in;
  }
  unsetenv("LC_ALL");
}

}  // namespace
