// The user's special folders on POSIX: below $HOME, where the Windows
// shell would have them.
// Portable POSIX (2008).
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform.h"

FolderResult get_special_folder(SpecialFolder folder, std::string* path) {
  path->clear();
  const char* home = getenv("HOME");
  if (home == nullptr || home[0] == '\0') return kFolderNoLocation;
  const char* below = folder == kFavoritesFolder ? "Favorites"
                      : folder == kStartupFolder ? ".config/autostart"
                                                 : "AppData/Local";
  *path = home;
  if (path->back() != '/') *path += '/';
  *path += below;
  // The shell gives no location for a folder that is not there, and the old
  // bookmark.html then stays as it was.
  struct stat status;
  if (stat(path->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    path->clear();
    return kFolderNoLocation;
  }
  return kFolderFound;
}
