// The Favorites export and the folder walk under it.
#include "favorites.h"

#include <string.h>

#include "bookmark_file.h"
#include "internet_shortcut.h"
#include "messages.h"
#include "report.h"
#include "tool_directory.h"

// The shell gives the Favorites path in a buffer of this size.
enum { kFavoritesPathSize = 512 };

// Links and junctions carry the reparse-point bit beside the directory bit;
// they are not followed, so that a loop of links cannot walk forever.
static int is_sub_folder(unsigned long attributes) {
  return (attributes & kAttrDirectory) != 0 && (attributes & kAttrReparsePoint) == 0;
}

static int is_self_or_parent(const char* name) {
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

Listing* open_listing(const char* folder, ListingEntry* first) {
  char pattern[kPathBufferSize];
  if (!compose_path(pattern, "%s%c*", folder, kPathSeparator)) return NULL;
  return find_first(pattern, first);
}

int walk_folder(const char* folder, int depth, FILE* out) {
  ListingEntry entry;
  Listing* listing = open_listing(folder, &entry);
  if (listing == NULL) return 0;
  int result = 1;
  do {
    if (is_self_or_parent(entry.name)) continue;
    // A path that does not fit is passed over, never cut to another path.
    char path[kPathBufferSize];
    int fits = compose_path(path, "%s%c%s", folder, kPathSeparator, entry.name);
    if (is_sub_folder(entry.attributes)) {
      write_indent(out, depth);
      write_line(out, "%s>%s</h3>", "<dt><h3", entry.name);
      write_indent(out, depth);
      write_line(out, "<dl><p>");
      if (!fits || !walk_folder(path, depth + 1, out)) result = 0;
      write_indent(out, depth);
      write_line(out, "</dl><p>");
    } else if (fits) {
      read_internet_shortcut(path, entry.name, depth, out);
    }
  } while (find_next(listing, &entry));
  find_close(listing);
  return result;
}

void export_favorites(const char* output_path) {
  char favorites[kFavoritesPathSize] = "";
  // A location without a path would walk the empty path, which lists the
  // root of the current drive: it is reported like a missing location.
  if (get_special_folder(kFavoritesFolder, favorites, sizeof favorites) != kFolderFound) {
    report(kMarksCaption, "%s", kMsgNoFavoritesLocation);
    return;
  }
  FILE* out = open_file(output_path, "wb");
  if (out == NULL) {
    report(kMarksCaption, kMsgCannotWrite, output_path);
    return;
  }
  write_bookmark_header(out);
  int walked = walk_folder(favorites, 1, out);
  if (walked) write_line(out, "</dl><p>");
  int written = close_file(out);
  if (!walked) {
    report(kMarksCaption, "%s", kMsgFavoritesFailed);
  } else if (!written) {
    report(kMarksCaption, kMsgCannotWrite, output_path);
  } else {
    report(kMarksCaption, kMsgConverted, output_path);
  }
}
