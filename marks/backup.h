// The backups of bookmark.html: before nuvmarks puts a new file in its
// place, the old one is kept in the folder bookmark-backup beside it.
#ifndef NUV_MARKS_BACKUP_H
#define NUV_MARKS_BACKUP_H

#include <string>

#include "platform.h"

// How many backups are kept: the newest ones, by the time in their names.
enum { kBackupsKept = 10 };

// The folder of the backups of the file at |path|: "bookmark-backup" beside it.
std::string backup_folder_of(const char* path);

// The name of a backup made at the local time given (year, month 1-12, day,
// hour, minute, second), the |n|th of that second (1 for the first):
// "bookmark-YYYYMMDD-HHMMSS.html", then "-2", "-3" … before ".html".
std::string backup_name(int year, int month, int day, int hour, int minute, int second, int n);

// Whether |name| is a backup's name as backup_name makes them: 1 with the
// time in |*stamp| (YYYYMMDDHHMMSS as a number) and its number in |*n|.
int parse_backup_name(const char* name, long long* stamp, int* n);

// Puts the finished |output| in place of the file at |path|. When a file
// stands there, it is first kept whole in the backup folder (made when
// needed) under backup_name for the current local time, and its path goes
// to |*backup_path|; otherwise |*backup_path| is left empty. Only once the
// new file is in place are the backups beyond the newest kBackupsKept
// removed. 1 when the new file is in place; 0 when the backup or the
// replacement failed, the output then discarded, the old file as it was and
// no new backup left. Frees |output|.
int commit_with_backup(Output* output, const char* path, std::string* backup_path);

// Removes the backups in |folder| beyond the newest |kept|, by their names;
// every other entry stays.
void remove_old_backups(const std::string& folder, int kept);

#endif  // NUV_MARKS_BACKUP_H
