// What a folder holds, in one value that a test compares whole.
#ifndef NUV_TESTS_SUPPORT_FOLDER_SNAPSHOT_H
#define NUV_TESTS_SUPPORT_FOLDER_SNAPSHOT_H

#include <map>
#include <string>

// Every name in the folder |dir|, sorted by their bytes and joined by
// spaces, folders with a "/" after them.
std::string folder_names(const std::string& dir);

// Every file below |dir|, by its path relative to |dir| ("a/b.txt"), with its
// bytes; a folder appears as its path and "/" with the empty string, a
// symbolic link as "-> " and its target, a FIFO or a device as
// "<not a file>".
std::map<std::string, std::string> folder_contents(const std::string& dir);

#endif  // NUV_TESTS_SUPPORT_FOLDER_SNAPSHOT_H
