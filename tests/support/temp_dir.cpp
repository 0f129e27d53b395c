// Temporary folders and whole-file helpers for tests.
#include "temp_dir.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Gives a test a fresh current directory, whole-file reading and writing, and a tmpfs of limited
// size. ScopedTempDir remembers the previous directory and returns there before deleting its own,
// ignoring errors on the way out. ScopedSmallDisk does not stop on a failed mount: mounted_
// records the result, and make_read_only and the destructor act only when it is true.
ScopedTempDir::ScopedTempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuv-test-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) {
    perror("mkdtemp");
    abort();
  }
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // Tests may leave folders without permissions behind.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  if (!out) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    abort();
  }
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The marker tells a file that cannot be opened from an empty one, which gives "".
  if (!in) return "<missing>";
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

ScopedSmallDisk::ScopedSmallDisk(const std::string& dir, size_t bytes) : dir_(dir) {
  std::filesystem::create_directories(dir);
  std::string options = "size=" + std::to_string(bytes);
  mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScopedSmallDisk::~ScopedSmallDisk() {
  // MNT_DETACH takes the mount out of the tree even while something in it is still in use.
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

bool ScopedSmallDisk::make_read_only() {
  return mounted_ && mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ScopedSmallDisk::fill(size_t room) {
  int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  static const char kBlock[4096] = {0};
  off_t size = 0;
  // Each size is written until it no longer fits, then halved, from 4096 down to 1, so the last
  // bytes are used up too.
  for (size_t block = sizeof kBlock; block > 0; block /= 2) {
    while (write(fd, kBlock, block) == (ssize_t)block) size += (off_t)block;
  }
  // Shortening the filler gives space back: with size 65536 and room 100 it keeps 65436 bytes. A
  // room of size or more empties it.
  if (room > 0) ftruncate(fd, size > (off_t)room ? size - (off_t)room : 0);
  close(fd);
}
