// The Favorites export and the folder walk under it.
#include "favorites.h"

#include <string.h>

#include <string>

#include "backup.h"
#include "bookmark_file.h"
#include "internet_shortcut.h"
#include "messages.h"
#include "sjis.h"
#include "unicode.h"

// Links and junctions carry the reparse-point bit beside the directory bit;
// they are not followed, so that a loop of links cannot walk forever.
static int is_sub_folder(unsigned long attributes) {
  return (attributes & kAttrDirectory) != 0 && (attributes & kAttrReparsePoint) == 0;
}

static int is_self_or_parent(const char* name) {
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// Whether the listed |name| is an Internet shortcut's: it ends in ".url",
// any case of the letters. 1 with the length of the name without it (the
// text of the link) in |*stem|; 0 for every other entry, which is passed
// over unopened.
static int is_shortcut_name(const char* name, size_t* stem) {
  const char* dot = strrchr(name, '.');
  if (dot == NULL || strlen(dot) != 4) return 0;
  for (int i = 1; i < 4; ++i) {
    if (fold_ascii_case(dot[i]) != ".url"[i]) return 0;
  }
  *stem = (size_t)(dot - name);
  return 1;
}

Listing* open_listing(const char* folder, ListingEntry* first) {
  std::string pattern = folder;
  pattern += kPathSeparator;
  pattern += '*';
  // The walk looks only at which entries are folders (bench: export).
  return find_first(pattern.c_str(), kListKindOnly, first);
}

// Writes the entries of |folder| to |out| at |depth| (four spaces a level),
// in listing order: sub-folders as a heading and a nested list; entries
// whose name ends in ".url" (any case of the letters) as a link line named
// by the rest of the name, to the URL that read_internet_shortcut finds (no
// line when it finds none); every other entry not at all. |*summary| counts
// the folders and links written, the shortcuts met and those that could
// not be read (the first one's path kept). Every entry is
// opened through its real name; the names written are their Shift-JIS form,
// "?" standing for each character that Shift-JIS lacks. 1 when this folder
// and every folder below it could be listed; 0 otherwise, the rest still
// being written, and the system's code for the first listing that failed
// in |*system_error| (left as it was when that code is 0 or already set).
static int walk_folder(const char* folder, int depth, BookmarkWriter* out, MarksSummary* summary,
                       int* system_error) {
  ListingEntry entry;
  Listing* listing = open_listing(folder, &entry);
  if (listing == NULL) {
    if (*system_error == 0) *system_error = last_system_error();
    return 0;
  }
  int result = 1;
  // Each entry is opened through its real name; only what the browser reads
  // is Shift-JIS.
  std::string path = folder;
  path += kPathSeparator;
  size_t folder_length = path.size();
  std::string url;
  // The Shift-JIS name of each entry written, in buffers kept for the folder.
  std::u16string wide;
  std::string name;
  std::string shortcut;
  size_t stem;
  do {
    if (is_self_or_parent(entry.name)) continue;
    path.resize(folder_length);
    path += entry.name;
    if (is_sub_folder(entry.attributes)) {
      name.clear();
      append_sjis_from_utf8(entry.name, strlen(entry.name), &wide, &name);
      write_folder_start(out, depth, name.data(), name.size());
      ++summary->folders;
      if (!walk_folder(path.c_str(), depth + 1, out, summary, system_error)) result = 0;
      write_folder_end(out, depth);
    } else if (is_shortcut_name(entry.name, &stem)) {
      // A shortcut that names no URL leaves no line; one that cannot be
      // read leaves none either, but is counted for the user.
      ++summary->shortcuts_found;
      // One read a shortcut, into one buffer for the folder (bench: export).
      int whole = read_listed_file(listing, &entry, path.c_str(), &shortcut);
      if (read_internet_shortcut(shortcut.data(), shortcut.size(), &url)) {
        name.clear();
        append_sjis_from_utf8(entry.name, stem, &wide, &name);
        write_link(out, depth, url.data(), url.size(), name.data(), name.size());
        ++summary->links;
      }
      if (!whole) {
        if (summary->unread_shortcuts++ == 0) summary->first_unread = path;
      }
    }
  } while (find_next(listing, &entry));
  find_close(listing);
  return result;
}

int export_favorites(const char* output_path, StepFailure* outcome, MarksSummary* summary) {
  *summary = MarksSummary();
  summary->shortcuts_found = 0;
  std::string favorites;
  // A location without a path would walk the empty path, which lists the
  // root of the current drive: it is reported like a missing location.
  if (get_special_folder(kFavoritesFolder, &favorites) != kFolderFound) {
    return fail_step(outcome, kMsgNoFavoritesLocation, "");
  }
  Output* output = open_output(output_path, "wb");
  if (output == NULL) return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  // The writer's pieces pass the Windows runtime's 4 KB stream buffer.
  BookmarkWriter out;
  write_bookmark_header(&out, output_stream(output));
  // A failed walk keeps the bookmarks of the last export that worked.
  int listing_error = 0;
  if (!walk_folder(favorites.c_str(), 1, &out, summary, &listing_error)) {
    discard_output(output);
    return fail_step(outcome, kMsgFavoritesFailed, "", listing_error);
  }
  write_bookmark_end(&out);
  // Favorites without a shortcut are what today's systems mostly have: they
  // never take the place of the browser's own bookmarks.
  long long size;
  if (summary->shortcuts_found == 0 && get_file_size(output_path, &size)) {
    discard_output(output);
    outcome->format = kMsgFavoritesEmpty;
    outcome->path = favorites;
    return 1;
  }
  if (!commit_with_backup(output, output_path, &summary->backup_path)) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  outcome->format = kMsgConverted;
  outcome->path = output_path;
  return 1;
}
