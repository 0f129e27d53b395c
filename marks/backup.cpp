// Backups of bookmark.html: kept whole before each replacement, the newest
// ones only.
#include "backup.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "favorites.h"

std::string backup_folder_of(const char* path) {
  std::string folder = path;
  size_t separator = folder.rfind(kPathSeparator);
  folder.resize(separator == std::string::npos ? 0 : separator + 1);
  folder += "bookmark-backup";
  return folder;
}

std::string backup_name(int year, int month, int day, int hour, int minute, int second, int n) {
  char name[64];
  char number[16] = "";
  if (n > 1) snprintf(number, sizeof number, "-%d", n);
  snprintf(name, sizeof name, "bookmark-%04d%02d%02d-%02d%02d%02d%s.html", year, month, day, hour,
           minute, second, number);
  return name;
}

// Reads |count| decimal digits at |*at| into |*value| and moves past them.
static bool read_digits(const char** at, int count, long long* value) {
  for (int i = 0; i < count; ++i) {
    char c = (*at)[i];
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + (c - '0');
  }
  *at += count;
  return true;
}

int parse_backup_name(const char* name, long long* stamp, int* n) {
  static const char kPrefix[] = "bookmark-";
  if (strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  const char* at = name + sizeof kPrefix - 1;
  long long value = 0;
  if (!read_digits(&at, 8, &value) || *at++ != '-' || !read_digits(&at, 6, &value)) return 0;
  int number = 1;
  if (*at == '-') {
    ++at;
    long long extra = 0;
    int digits = 0;
    while (at[digits] >= '0' && at[digits] <= '9' && digits < 9) ++digits;
    if (digits == 0 || at[0] == '0' || !read_digits(&at, digits, &extra) || extra < 2) return 0;
    number = (int)extra;
  }
  if (strcmp(at, ".html") != 0) return 0;
  *stamp = value;
  *n = number;
  return 1;
}

void remove_old_backups(const std::string& folder, int kept) {
  struct Found {
    long long stamp;
    int n;
    std::string name;
  };
  std::vector<Found> found;
  ListingEntry entry;
  Listing* listing = open_listing(folder.c_str(), &entry);
  if (listing == nullptr) return;
  do {
    Found backup = {0, 0, entry.name};
    if ((entry.attributes & kAttrDirectory) == 0 &&
        parse_backup_name(entry.name, &backup.stamp, &backup.n)) {
      found.push_back(backup);
    }
  } while (find_next(listing, &entry));
  find_close(listing);
  if ((int)found.size() <= kept) return;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n;
  });
  for (size_t i = (size_t)kept; i < found.size(); ++i) {
    remove_file((folder + kPathSeparator + found[i].name).c_str());
  }
}

// Keeps the file at |path| in |folder| under the first free name of this
// second: 1 with its path in |*backup_path|, 0 when none could be made.
static int make_backup(const char* path, const std::string& folder, std::string* backup_path) {
  if (!make_folder(folder.c_str())) return 0;
  time_t now = time(nullptr);
  struct tm* local = localtime(&now);
  if (local == nullptr) return 0;
  // A second with more runs than this is no second a person makes.
  for (int n = 1; n <= 1000; ++n) {
    *backup_path = folder + kPathSeparator +
                   backup_name(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                               local->tm_hour, local->tm_min, local->tm_sec, n);
    KeepResult kept = keep_whole_copy(path, backup_path->c_str());
    if (kept == kKeptWhole) return 1;
    if (kept == kKeepFailed) break;
  }
  backup_path->clear();
  return 0;
}

int commit_with_backup(Output* output, const char* path, std::string* backup_path) {
  backup_path->clear();
  // The new file goes to the disk whole first: a disk that is full is
  // found, with the system's reason, before any backup is made.
  if (!finish_output(output)) return 0;
  long long size;
  bool old_file = get_file_size(path, &size);
  std::string folder = backup_folder_of(path);
  bool had_folder = get_file_size(folder.c_str(), &size);
  // Without a backup the old file is not given up.
  bool kept = !old_file || make_backup(path, folder, backup_path);
  bool replaced = kept && place_output(output);
  if (!kept) discard_output(output);
  if (!replaced) {
    // A failed run leaves nothing of its own behind.
    if (!backup_path->empty()) remove_file(backup_path->c_str());
    if (!had_folder) remove_folder(folder.c_str());
    backup_path->clear();
    return 0;
  }
  if (old_file) remove_old_backups(folder, kBackupsKept);
  return 1;
}
