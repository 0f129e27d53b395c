// The Favorites export: the user's Favorites folder tree as a Netscape
// bookmark file, sub-folders as nested folders, Internet shortcuts as links.
#ifndef NUV_MARKS_FAVORITES_H
#define NUV_MARKS_FAVORITES_H

#include <stdio.h>

#include "bookmark_file.h"
#include "failure.h"
#include "platform.h"

// Writes bookmark.html at |output_path| (UTF-8): the header, the Favorites at
// depth 1 and the closing line. 1 when the file was written in full, with
// |*outcome| kMsgConverted and |output_path|. 0 when the Favorites folder has
// no path (kMsgNoFavoritesLocation), the output cannot be opened
// (kMsgCannotWrite), a folder anywhere in the tree cannot be listed
// (kMsgFavoritesFailed) or a write fails (kMsgCannotWrite), |*outcome| saying
// which; an existing bookmark.html then stays as it was: the file is
// replaced only by a complete export. Shows nothing: the driver reports
// |*outcome|.
// The old file is kept in bookmark-backup (commit_with_backup) before it is
// replaced. When the tree holds no Internet shortcut and a bookmark.html
// exists, that file stays as it is: 1 with kMsgFavoritesEmpty and the
// Favorites path. |*summary| tells what was written, kept and passed over.
int export_favorites(const char* output_path, StepFailure* outcome, MarksSummary* summary);

// Starts listing |folder| (UTF-8) and fills |first| with its first entry,
// "." or ".." included where the file system lists them. The open listing,
// or null when the folder cannot be listed.
Listing* open_listing(const char* folder, ListingEntry* first);

#endif  // NUV_MARKS_FAVORITES_H
