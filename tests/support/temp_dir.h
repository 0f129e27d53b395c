// A fresh folder for a test that touches files, removed with all it holds.
#ifndef NUV_TESTS_SUPPORT_TEMP_DIR_H
#define NUV_TESTS_SUPPORT_TEMP_DIR_H

#include <string>

class ScopedTempDir {
 public:
  // Creates a new folder below $TMPDIR (or /tmp) and makes it the current
  // directory; the destructor goes back and removes it.
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// A small file system (tmpfs) mounted on the folder |dir| for one test,
// which fill() then fills to the last byte: a full disk, as a user's can be.
// Only root can mount one; a test skips without it. The destructor unmounts.
class ScopedSmallDisk {
 public:
  explicit ScopedSmallDisk(const std::string& dir, size_t bytes = 256 * 1024);
  ~ScopedSmallDisk();
  ScopedSmallDisk(const ScopedSmallDisk&) = delete;
  ScopedSmallDisk& operator=(const ScopedSmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Writes the file "filler" in the folder until no byte more fits, then
  // gives |room| bytes back.
  void fill(size_t room = 0);
  // Mounts the file system again read-only, as a folder the user may not
  // write to (which root may write to whatever its modes): true when done.
  bool make_read_only();

 private:
  std::string dir_;
  bool mounted_;
};

// Writes |bytes| to the file at |path| (a UTF-8 file-system path); creates
// the folders above it. Aborts the test program on failure.
void write_file(const std::string& path, const std::string& bytes);

// The whole content of the file at |path|, or "<missing>" when there is none.
std::string read_file(const std::string& path);

#endif  // NUV_TESTS_SUPPORT_TEMP_DIR_H
