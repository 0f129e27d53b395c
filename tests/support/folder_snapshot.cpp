// Snapshots of a folder's names and contents.
#include "folder_snapshot.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "temp_dir.h"

namespace fs = std::filesystem;

// Turns a directory into a plain value that compares with ==: one function lists its direct
// entries in a line, the other walks the whole tree and takes file bytes through read_file.
// Sorting, by std::sort or by the map's keys, removes the unspecified order of directory
// iteration.
std::string folder_names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  // A directory that cannot be opened yields no entries and so the empty string, not an exception.
  for (const auto& entry : fs::directory_iterator(dir, ignored)) {
    names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

std::map<std::string, std::string> folder_contents(const std::string& dir) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = entry.path().lexically_relative(dir).generic_string();
    // The link test comes first because is_directory and is_regular_file look through a link to
    // its target.
    if (entry.is_symlink()) {
      // Not followed: a link to /dev/full, say, would never end.
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name + "/"] = "";
    } else if (!entry.is_regular_file()) {
      contents[name] = "<not a file>";  // a FIFO would never end
    } else {
      contents[name] = read_file(entry.path().string());
    }
  }
  return contents;
}
