// A steerable shell side of platform.h for unit tests: recorded message
// boxes, a chosen executable path, chosen special folders and folder listings
// held in memory. The streams and code pages stay real (stream_posix.cpp,
// codepage_posix.cpp), so kPathSeparator is '/' here as on POSIX and listed
// names are found as files.
#ifndef NUV_TESTS_FAKE_PLATFORM_H
#define NUV_TESTS_FAKE_PLATFORM_H

#include <string>
#include <utility>
#include <vector>

#include "platform.h"

// Forgets every message, listing and setting: no module path (get_module_path
// then fails), both special folders kFolderNoLocation, nothing listable.
void fake_reset();

// The (caption, text) pair of every show_message call since fake_reset, in
// the order shown, the text in Shift-JIS as the tools' messages are written
// ("?" for what Shift-JIS lacks); fake_messages_utf8 gives the text as shown.
const std::vector<std::pair<std::string, std::string>>& fake_messages();
const std::vector<std::pair<std::string, std::string>>& fake_messages_utf8();

// The icon of each of those messages, in the same order.
const std::vector<MessageIcon>& fake_icons();

// The executable path that get_module_path gives; "" makes it fail.
void fake_set_module_path(const std::string& path);

// What get_special_folder answers for |folder|; |path| only counts with
// kFolderFound.
void fake_set_special_folder(SpecialFolder folder, FolderResult result,
                             const std::string& path = std::string());

// One entry of a fake listing: attribute bits and name, as listed.
struct FakeEntry {
  unsigned long attributes;
  std::string name;
};

// Makes |folder| listable: find_first on folder + kPathSeparator + "*" then
// yields |entries| in this order ("." and ".." only where they are given).
// A folder never given here cannot be listed, and neither can one listed
// with no entries at all (find-first finds nothing).
void fake_set_listing(const std::string& folder, const std::vector<FakeEntry>& entries);

// Every pattern given to find_first since fake_reset, in order.
const std::vector<std::string>& fake_patterns();

// How many listings are open (found and not yet closed).
int fake_open_listings();

#endif  // NUV_TESTS_FAKE_PLATFORM_H
