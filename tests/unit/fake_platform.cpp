// The shell side of platform.h for unit tests, steered through fake_platform.h.
#include "fake_platform.h"

#include <string.h>

#include <map>

#include "stream_posix.h"
#include "unicode.h"

// Answers the platform calls from one in-memory state: the fake_ setters fill it, the platform
// functions read it, and show_message and find_first also log what they were given. A folder walk
// runs from find_first, which already delivers the first entry, through find_next to find_close,
// with a counter of listings still open. File contents are the exception: read_listed_file takes
// them from disk, so a listed file can be read only if it really exists there.
const char kPathSeparator = '/';

namespace {

struct FakeState {
  std::vector<std::pair<std::string, std::string>> messages;
  std::vector<std::pair<std::string, std::string>> messages_utf8;
  std::vector<MessageIcon> icons;
  std::string module_path;
  // Indexed by SpecialFolder, as is folder_path, so its values must stay below 3.
  FolderResult folder_result[3] = {kFolderNoLocation, kFolderNoLocation, kFolderNoLocation};
  std::string folder_path[3];
  std::map<std::string, std::vector<FakeEntry>> listings;
  std::vector<std::string> patterns;
  int open_listings = 0;
};

FakeState& state() {
  // Built on first use, so the order in which other statics start does not matter.
  static FakeState fake;
  return fake;
}

void fill_entry(const FakeEntry& from, ListingEntry* entry) {
  entry->attributes = from.attributes;
  // A name that does not fit is cut to leave room for the NUL: a 4-byte buffer would keep "abc" of
  // "abcd".
  size_t length =
      from.name.size() < sizeof entry->name - 1 ? from.name.size() : sizeof entry->name - 1;
  memcpy(entry->name, from.name.data(), length);
  entry->name[length] = '\0';
}

}  // namespace

struct Listing {
  std::vector<FakeEntry> entries;
  size_t next;
};

// This zeroes the open count too, so a listing closed after a reset would take it to -1.
void fake_reset() { state() = FakeState(); }

const std::vector<std::pair<std::string, std::string>>& fake_messages() { return state().messages; }

void fake_set_module_path(const std::string& path) { state().module_path = path; }

void fake_set_special_folder(SpecialFolder folder, FolderResult result, const std::string& path) {
  state().folder_result[folder] = result;
  state().folder_path[folder] = path;
}

void fake_set_listing(const std::string& folder, const std::vector<FakeEntry>& entries) {
  state().listings[folder] = entries;
}

const std::vector<std::pair<std::string, std::string>>& fake_messages_utf8() {
  return state().messages_utf8;
}

const std::vector<std::string>& fake_patterns() { return state().patterns; }

int fake_open_listings() { return state().open_listings; }

void show_message(const char* caption, const char* text, MessageIcon icon) {
  // The three lists grow together, so one index finds the same message in each.
  state().messages.emplace_back(caption, sjis_from_utf8(text, strlen(text)));
  state().messages_utf8.emplace_back(caption, text);
  state().icons.push_back(icon);
}

const std::vector<MessageIcon>& fake_icons() { return state().icons; }

int get_module_path(std::string* path) {
  *path = state().module_path;
  return !path->empty();
}

FolderResult get_special_folder(SpecialFolder folder, std::string* path) {
  path->clear();
  FolderResult result = state().folder_result[folder];
  if (result == kFolderFound) *path = state().folder_path[folder];
  return result;
}

Listing* find_first(const char* pattern, ListingDetail, ListingEntry* entry) {
  state().patterns.push_back(pattern);
  // A fake listing that fails has no system cause.
  note_system_error(0);
  std::string folder = pattern;
  const std::string tail = std::string(1, kPathSeparator) + "*";
  if (folder.size() < tail.size() ||
      folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0) {
    return nullptr;
  }
  folder.resize(folder.size() - tail.size());
  auto found = state().listings.find(folder);
  if (found == state().listings.end() || found->second.empty()) return nullptr;
  // The walk owns a copy, so a later fake_set_listing cannot disturb it; next starts at 1 because
  // entry 0 is delivered here.
  Listing* listing = new Listing{found->second, 1};
  fill_entry(listing->entries[0], entry);
  ++state().open_listings;
  return listing;
}

int find_next(Listing* listing, ListingEntry* entry) {
  if (listing->next >= listing->entries.size()) return 0;
  fill_entry(listing->entries[listing->next++], entry);
  return 1;
}

void find_close(Listing* listing) {
  --state().open_listings;
  delete listing;
}

int read_listed_file(Listing*, const ListingEntry*, const char* path, std::string* bytes) {
  bytes->clear();
  FILE* file = open_file(path, "rb");
  if (file == nullptr) return 0;
  char piece[4096];
  size_t count;
  while ((count = fread(piece, 1, sizeof piece, file)) > 0) bytes->append(piece, count);
  // fread gives 0 at the end and on an error alike, so the error flag decides, and it must be read
  // before the file is closed.
  int whole = !ferror(file);
  close_file(file);
  return whole;
}
