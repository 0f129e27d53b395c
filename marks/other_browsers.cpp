// Where the other browsers keep their bookmarks.
#include "other_browsers.h"

#include <string.h>

#include "favorites.h"
#include "messages.h"
#include "platform.h"
#include "report.h"

// The "User Data" folder of each browser, below the local application data,
// its components joined by the platform's separator.
static const struct {
  const char* browser;
  // A shorter path ends in nullptr, where find_other_browsers stops joining; a path of four
  // components needs a larger array.
  const char* folders[3];
} kBrowsers[] = {
    {"Edge", {"Microsoft", "Edge", "User Data"}},
    {"Chrome", {"Google", "Chrome", "User Data"}},
    {"Brave", {"BraveSoftware", "Brave-Browser", "User Data"}},
    {"Vivaldi", {"Vivaldi", "User Data", nullptr}},
    {"Chromium", {"Chromium", "User Data", nullptr}},
};

// Results follow the order of kBrowsers, and within one browser the order of its folder listing.
std::vector<FoundBookmarks> find_other_browsers() {
  std::vector<FoundBookmarks> found;
  std::string local;
  if (get_special_folder(kLocalAppDataFolder, &local) != kFolderFound) return found;
  for (const auto& browser : kBrowsers) {
    std::string user_data = local;
    for (const char* folder : browser.folders) {
      if (folder == nullptr) break;
      user_data += kPathSeparator;
      user_data += folder;
    }
    ListingEntry entry;
    Listing* listing = open_listing(user_data.c_str(), &entry);
    // A browser whose folder cannot be listed is passed over, and the search goes on with the
    // next.
    if (listing == nullptr) continue;
    do {
      // Directory links pass here, unlike in the Favorites walk: the search goes one level down,
      // so it cannot loop. The continue still runs find_next in the loop's condition.
      if ((entry.attributes & kAttrDirectory) == 0 || strcmp(entry.name, ".") == 0 ||
          strcmp(entry.name, "..") == 0) {
        continue;
      }
      // Every profile folder ("Default", "Profile 1", …) may hold one.
      std::string path = user_data + kPathSeparator + entry.name + kPathSeparator + "Bookmarks";
      long long size;
      // Only whether a size can be had counts; the size itself is not used.
      if (get_file_size(path.c_str(), &size)) found.push_back({browser.browser, path});
    } while (find_next(listing, &entry));
    find_close(listing);
  }
  return found;
}

std::string other_browsers_lines() {
  std::vector<FoundBookmarks> found = find_other_browsers();
  // Without this the heading would stand in the box with no path below it.
  if (found.empty()) return std::string();
  std::string text = message_text(kMsgOtherBrowsers);
  for (const FoundBookmarks& bookmarks : found) {
    text += "\n" + bookmarks.browser + ": " + bookmarks.path;
  }
  return text;
}
