// A fresh folder for a test that touches files, removed with all it holds.
#ifndef NUV_TESTS_TEMP_DIR_H
#define NUV_TESTS_TEMP_DIR_H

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

// Writes |bytes| to the file at |path| (a UTF-8 file-system path); creates
// the folders above it. Aborts the test program on failure.
void write_file(const std::string& path, const std::string& bytes);

// The whole content of the file at |path|, or "<missing>" when there is none.
std::string read_file(const std::string& path);

#endif  // NUV_TESTS_TEMP_DIR_H
