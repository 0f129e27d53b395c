// The Bookmarks files of the other browsers on this machine, named for the
// user who has no shortcuts in the Favorites: one drop on nuvmarks imports one.
#ifndef NUV_MARKS_OTHER_BROWSERS_H
#define NUV_MARKS_OTHER_BROWSERS_H

#include <string>
#include <vector>

// One Bookmarks file found: the browser's name and the file's path (UTF-8).
struct FoundBookmarks {
  std::string browser;
  std::string path;
};

// The Bookmarks files of every profile folder of Edge, Chrome, Brave,
// Vivaldi and Chromium below the user's local application data, in that
// order of browsers and the listing's order of profiles. Only whether each
// file exists is asked; nothing is read.
std::vector<FoundBookmarks> find_other_browsers();

// The box's lines for what find_other_browsers finds (UTF-8):
// kMsgOtherBrowsers, then "\n<browser>: <path>" for each; empty when it
// finds none.
std::string other_browsers_lines();

#endif  // NUV_MARKS_OTHER_BROWSERS_H
