// The shell side of the platform on POSIX: messages on stderr, the module
// path and folder listings with the attributes
// and in the order that Wine gives a Windows program. Paths and names are
// the file system's bytes, handed over as they are.
// Portable POSIX (2008), with two parts behind feature tests: the module
// path from Linux's /proc/self/exe, and readdir's d_type (CMake's test).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <new>
#include <string>

#include "platform.h"
#include "stream_posix.h"
#include "unicode.h"

const char kPathSeparator = '/';

// readdir's type of an entry, which POSIX does not have: where the system
// gives none, each entry's kind comes from its status, as for a file system
// that types nothing.
#ifndef DT_UNKNOWN
#define DT_UNKNOWN 0
#define DT_DIR 4
#define DT_REG 8
#endif
#if NUV_HAVE_DIRENT_D_TYPE
static unsigned char entry_type(const struct dirent* entry) { return entry->d_type; }
#else
static unsigned char entry_type(const struct dirent*) { return DT_UNKNOWN; }
#endif

// --- Messages ----------------------------------------------------------------

// The character set of the user's terminal, from the environment's locale.
// A locale object of its own leaves the process's locale as the tools know
// it.
static const char* terminal_codeset() {
  static char codeset[64] = "";
  if (codeset[0] != '\0') return codeset;
  locale_t environment = newlocale(LC_CTYPE_MASK, "", (locale_t)0);
  const char* name = environment != (locale_t)0 ? nl_langinfo_l(CODESET, environment) : "";
  snprintf(codeset, sizeof codeset, "%s", name[0] != '\0' ? name : "ANSI_X3.4-1968");
  if (environment != (locale_t)0) freelocale(environment);
  return codeset;
}

// Writes the UTF-8 |text| to stderr through |converter|; a character the
// terminal cannot show, or a byte that is not UTF-8, comes out as "?".
static void write_converted(iconv_t converter, const char* text) {
  char* in = const_cast<char*>(text);
  size_t in_left = strlen(text);
  char out[1024];
  while (in_left > 0) {
    char* out_at = out;
    size_t out_left = sizeof out;
    size_t done = iconv(converter, &in, &in_left, &out_at, &out_left);
    int error = errno;
    fwrite(out, 1, sizeof out - out_left, stderr);
    if (done != (size_t)-1 || error == E2BIG) continue;
    fputc('?', stderr);
    if (error == EINVAL) break;  // a character cut short by the end
    uint32_t code;
    size_t skip = decode_utf8((const unsigned char*)in, in_left, &code);
    in += skip;
    in_left -= skip;
  }
}

// The terminal has no icons: the text tells success from failure.
void show_message(const char* caption, const char* text, MessageIcon) {
  iconv_t converter = iconv_open(terminal_codeset(), "UTF-8");
  if (converter == (iconv_t)-1) converter = iconv_open("ASCII", "UTF-8");
  if (converter == (iconv_t)-1) {
    fprintf(stderr, "%s: %s\n", caption, text);
    return;
  }
  write_converted(converter, caption);
  write_converted(converter, ": ");
  write_converted(converter, text);
  write_converted(converter, "\n");
  // A character set with shift states returns to its initial one.
  char out[16];
  char* out_at = out;
  size_t out_left = sizeof out;
  if (iconv(converter, nullptr, nullptr, &out_at, &out_left) != (size_t)-1) {
    fwrite(out, 1, sizeof out - out_left, stderr);
  }
  iconv_close(converter);
  fflush(stderr);
}

// --- Module path and special folders -----------------------------------------

int get_module_path(std::string* path) {
  path->clear();
#if defined(__linux__)
  char found[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", found, sizeof found);
  // readlink cuts silently: a result that fills the buffer may have been cut.
  if (length <= 0 || (size_t)length >= sizeof found) return 0;
  path->assign(found, (size_t)length);
  return 1;
#else
  // POSIX has no call that gives a program its own path.
  return 0;
#endif
}

// --- Folder listing ----------------------------------------------------------

// A folder's names are read whole when its listing starts, to be handed out
// in Wine's order: one block of zero-terminated names, each after the type
// byte readdir gave it, and the offset of each name in that order, little
// more than the names themselves (bench: export).
struct Listing {
  DIR* folder;
  ListingDetail detail;
  int dots_given;          // how many of "." and ".." have been handed out
  bool folder_has_status;  // the status of "." could be had
  const char* last_file;   // the entry handed out last, when it was a regular file
  char* names;
  size_t names_size;
  size_t names_capacity;
  uint32_t* order;
  size_t count;
  size_t order_capacity;
  size_t given;
};

// The unit |unit| in upper case as Wine compares names; a surrogate has no
// case. ASCII, most of every name, is mapped here without the library call.
static char16_t wine_upper(char16_t unit, locale_t upper) {
  if (upper == (locale_t)0 || (unit >= 0xD800 && unit <= 0xDFFF)) return unit;
  if (unit < 0x80) return unit >= 'a' && unit <= 'z' ? (char16_t)(unit - 'a' + 'A') : unit;
  return (char16_t)towupper_l((wint_t)unit, upper);
}

// The UTF-16 units of a zero-terminated UTF-8 name, one at a time.
struct NameUnits {
  const unsigned char* at;
  const unsigned char* end;
  char16_t pending;  // the second unit of a pair

  explicit NameUnits(const char* name)
      : at((const unsigned char*)name), end(at + strlen(name)), pending(0) {}

  // The next unit, or -1 at the end.
  long next() {
    if (pending != 0) {
      char16_t unit = pending;
      pending = 0;
      return unit;
    }
    if (at == end) return -1;
    uint32_t code;
    at += decode_utf8(at, (size_t)(end - at), &code);
    if (code < 0x10000) return (long)code;
    code -= 0x10000;
    pending = (char16_t)(0xDC00 + (code & 0x3FF));
    return 0xD800 + (long)(code >> 10);
  }
};

// Compares two names by their UTF-16 units, each in upper case when |fold|,
// as they are otherwise.
static int compare_units(const char* a, const char* b, locale_t upper, bool fold) {
  // An ASCII byte is one unit of its own: the ASCII start of two names, most
  // of every name, is compared byte by byte (bench: export).
  const unsigned char* p = (const unsigned char*)a;
  const unsigned char* q = (const unsigned char*)b;
  while (*p < 0x80 && *q < 0x80) {
    unsigned u = *p, v = *q;
    if (fold && u != v) {
      u = wine_upper((char16_t)u, upper);
      v = wine_upper((char16_t)v, upper);
    }
    if (u != v) return u < v ? -1 : 1;  // the end, 0, comes before every unit
    if (u == 0) return 0;
    ++p;
    ++q;
  }
  NameUnits x((const char*)p), y((const char*)q);
  for (;;) {
    long u = x.next(), v = y.next();
    if (u < 0 || v < 0) return u < 0 ? (v < 0 ? 0 : -1) : 1;
    // Equal units are equal in upper case too.
    if (fold && u != v) {
      u = wine_upper((char16_t)u, upper);
      v = wine_upper((char16_t)v, upper);
    }
    if (u != v) return u < v ? -1 : 1;
  }
}

// Wine sorts a folder's entries, "." and ".." aside, by their UTF-16 names
// with each unit in upper case, and equal ones by the names as they are; a
// Windows program sees them in that order whatever readdir gives.
struct WineOrder {
  const char* names;
  locale_t upper;
  bool operator()(uint32_t a, uint32_t b) const {
    int folded = compare_units(names + a, names + b, upper, true);
    if (folded != 0) return folded < 0;
    int exact = compare_units(names + a, names + b, upper, false);
    if (exact != 0) return exact < 0;
    return strcmp(names + a, names + b) < 0;
  }
};

// Appends |name| to |listing|: false when the memory cannot be had (or the
// names outgrow the offsets), and the folder then counts as one that cannot
// be listed.
static bool keep_name(Listing* listing, const char* name, unsigned char type) {
  size_t length = strlen(name) + 2;  // the type byte and the terminator
  if (listing->names_size + length > UINT32_MAX) return false;
  if (listing->names_size + length > listing->names_capacity) {
    size_t capacity = listing->names_capacity * 2 + length + 4096;
    char* names = static_cast<char*>(realloc(listing->names, capacity));
    if (names == nullptr) return false;
    listing->names = names;
    listing->names_capacity = capacity;
  }
  if (listing->count == listing->order_capacity) {
    size_t capacity = listing->order_capacity * 2 + 256;
    uint32_t* order = static_cast<uint32_t*>(realloc(listing->order, capacity * sizeof *order));
    if (order == nullptr) return false;
    listing->order = order;
    listing->order_capacity = capacity;
  }
  listing->names[listing->names_size] = (char)type;
  listing->order[listing->count++] = (uint32_t)listing->names_size + 1;
  memcpy(listing->names + listing->names_size + 1, name, length - 1);
  listing->names_size += length;
  return true;
}

// The attributes Wine shows for the entry |name| of the folder |folder_fd|:
// 1 and |*attributes| set, |*regular| saying whether it is a regular file
// or a link to one, or 0 when Wine would leave the entry out.
static int wine_attributes(int folder_fd, const char* name, unsigned long* attributes,
                           bool* regular) {
  struct stat status;
  if (fstatat(folder_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  unsigned long bits = 0;
  if (S_ISLNK(status.st_mode)) {
    // Wine describes a link by its target and marks only a link to a folder
    // as a reparse point; a link that leads nowhere is not listed at all.
    if (fstatat(folder_fd, name, &status, 0) != 0) return 0;
    if (S_ISDIR(status.st_mode)) bits |= kAttrReparsePoint;
  }
  // Wine gives every file the archive bit and never a folder.
  bits |= S_ISDIR(status.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) bits |= kAttrReadOnly;
  // Wine hides Unix dot files, "." and ".." excepted.
  if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0) bits |= kAttrHidden;
  *attributes = bits;
  *regular = S_ISREG(status.st_mode);
  return 1;
}

// The kind of an entry that readdir typed |type|, as kListKindOnly gives it:
// 1 and |*attributes| set for a plain file or folder, 0 when only its status
// can tell (a link, or a file system that gives no types).
static int kind_from_type(unsigned char type, unsigned long* attributes, bool* regular) {
  if (type != DT_REG && type != DT_DIR) return 0;
  *attributes = type == DT_DIR ? kAttrDirectory : kAttrArchive;
  *regular = type == DT_REG;
  return 1;
}

static int fill_entry(Listing* listing, const char* name, unsigned char type, ListingEntry* entry) {
  unsigned long attributes;
  bool regular;
  size_t length = strlen(name);
  if (length >= sizeof entry->name) return 0;
  // A folder without search permission gives the status of none of its
  // entries, and Wine then lists none of them: the types are taken only
  // where the status of "." could be had (bench: export).
  bool typed = listing->detail == kListKindOnly && listing->folder_has_status &&
               kind_from_type(type, &attributes, &regular);
  if (!typed && !wine_attributes(dirfd(listing->folder), name, &attributes, &regular)) return 0;
  memcpy(entry->name, name, length + 1);
  entry->attributes = attributes;
  listing->last_file = regular ? name : nullptr;
  return 1;
}

Listing* find_first(const char* pattern, ListingDetail detail, ListingEntry* entry) {
  note_system_error(0);
  size_t length = strlen(pattern);
  if (length < 2 || strcmp(pattern + length - 2, "/*") != 0) return nullptr;
  std::string folder_path(pattern, length - 2);
  if (folder_path.empty()) folder_path = "/";
  DIR* folder = opendir(folder_path.c_str());
  if (folder == nullptr) {
    note_system_error(errno);
    return nullptr;
  }
  Listing* listing = static_cast<Listing*>(calloc(1, sizeof(Listing)));
  if (listing == nullptr) {
    closedir(folder);
    return nullptr;
  }
  listing->folder = folder;
  listing->detail = detail;
  bool kept = true;
  while (struct dirent* found = readdir(folder)) {
    if (strcmp(found->d_name, ".") != 0 && strcmp(found->d_name, "..") != 0) {
      kept = kept && keep_name(listing, found->d_name, entry_type(found));
    }
  }
  static locale_t upper = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
  if (kept)
    std::sort(listing->order, listing->order + listing->count, WineOrder{listing->names, upper});
  if (!kept || !find_next(listing, entry)) {
    find_close(listing);
    return nullptr;
  }
  return listing;
}

int find_next(Listing* listing, ListingEntry* entry) {
  // Wine lists "." and ".." first; readdir has them wherever the file system
  // keeps them.
  while (listing->dots_given < 2) {
    const char* name = listing->dots_given == 0 ? "." : "..";
    ++listing->dots_given;
    // ".." is a folder wherever "." has a status (bench: export).
    if (fill_entry(listing, name, listing->folder_has_status ? DT_DIR : DT_UNKNOWN, entry)) {
      if (name[1] == '\0') listing->folder_has_status = true;
      return 1;
    }
  }
  while (listing->given < listing->count) {
    uint32_t at = listing->order[listing->given++];
    // Entries that vanished and links that lead nowhere are passed over.
    if (fill_entry(listing, listing->names + at, (unsigned char)listing->names[at - 1], entry)) {
      return 1;
    }
  }
  return 0;
}

void find_close(Listing* listing) {
  closedir(listing->folder);
  free(listing->names);
  free(listing->order);
  free(listing);
}

// The size of the first read of a listed file, which holds a whole shortcut.
enum { kListedReadSize = 4096 };

// The one read of a file that the listing found to be a regular one, with
// no question asked of what it is: 1 with its bytes in |*bytes| when that
// read gave some but fewer than asked, which only a regular file (or a
// device that gives fewer bytes than asked) does; a FIFO or a socket refuses
// the read at an offset, and a folder every read. 0 for every other case,
// which open_file_in_folder then tells apart.
static int read_listed_regular_file(int folder_fd, const char* name, std::string* bytes) {
  // O_NONBLOCK: opening a FIFO put in the file's place would wait for a
  // writer.
  int fd = openat(folder_fd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  char first[kListedReadSize];
  ssize_t count;
  do {
    count = pread(fd, first, sizeof first, 0);
  } while (count < 0 && errno == EINTR);
  close(fd);
  if (count <= 0 || (size_t)count == sizeof first) return 0;
  bytes->assign(first, (size_t)count);
  return 1;
}

int read_listed_file(Listing* listing, const ListingEntry* entry, const char* path,
                     std::string* bytes) {
  bytes->clear();
  // A path too long for the system (ENAMETOOLONG) stays one that cannot be
  // opened, although its name alone would open in the listed folder.
  if (strlen(path) >= PATH_MAX) return 0;
  // What the listing found out need not be asked again (bench: export).
  bool listed_as_file =
      listing->last_file != nullptr && strcmp(listing->last_file, entry->name) == 0;
  int folder_fd = dirfd(listing->folder);
  if (listed_as_file && read_listed_regular_file(folder_fd, entry->name, bytes)) return 1;
  // An empty or a large file, or something else since the listing.
  FILE* file = open_file_in_folder(folder_fd, entry->name, listed_as_file);
  if (file == nullptr) return 0;
  char piece[kListedReadSize];
  size_t count;
  while ((count = fread(piece, 1, sizeof piece, file)) > 0) bytes->append(piece, count);
  int whole = !ferror(file);
  close_file(file);
  return whole;
}
