// The operating-system services the tools use, in three files per platform
// chosen by CMake: codepage_*.cpp (code page 932 and, on Windows, the UTF-16
// form of names), stream_*.cpp (text-mode streams and outputs replaced
// whole) and shell_*.cpp (message box, module path, special folders,
// listing); the console is console_*.cpp. nuvlink's shell link is in
// link/shell_link.h.
//
// Every path, name and message that crosses this interface is UTF-8 (WTF-8 on
// Windows, see unicode.h). The Windows files hand it to the system's wide
// (UTF-16) calls and never to an ANSI one, whose look-alike mappings would
// turn a ¥ into a separator or café into cafe; the POSIX files hand the
// bytes to the system as they are. Shift-JIS appears only in the code-page
// conversion and in what the console is given.
#ifndef NUV_COMMON_PLATFORM_H
#define NUV_COMMON_PLATFORM_H

#include <stddef.h>
#include <stdio.h>

#include <string>

// The byte that separates path components: '\\' (92) on Windows, '/' on POSIX.
extern const char kPathSeparator;

// --- Shell side (shell_*.cpp) ------------------------------------------------

// The icon of a message box: the information icon for a job done, the
// warning icon for one that failed.
enum MessageIcon { kIconInformation, kIconWarning };

// Shows |text| under |caption| with a single OK button, no owner window and
// |icon|, and returns when the user has dismissed it.
void show_message(const char* caption, const char* text, MessageIcon icon);

// Writes the full path of the running executable into |*path|: 1, or 0 when
// it could not be had (|*path| then empty).
int get_module_path(std::string* path);

// kLocalAppDataFolder is where programs keep the user's own data (the other
// browsers' profiles): %LOCALAPPDATA% on Windows, $HOME/AppData/Local on
// POSIX.
enum SpecialFolder { kFavoritesFolder, kStartupFolder, kLocalAppDataFolder };

enum FolderResult {
  kFolderFound,       // |*path| holds the folder's path
  kFolderNoLocation,  // the shell gave no location for the folder
  kFolderNoPath       // the location could not be turned into a path
};

// Asks the shell for the user's |folder| and writes its path into |*path|
// (empty unless kFolderFound).
FolderResult get_special_folder(SpecialFolder folder, std::string* path);

// File attribute bits as the Windows listing reports them.
enum {
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrDirectory = 16,
  kAttrArchive = 32,
  kAttrReparsePoint = 1024
};

// A listed name holds at most kListingNameUnits UTF-16 units (MAX_PATH - 1,
// the size of the listing's name field), each at most three bytes of UTF-8
// (a surrogate pair takes four for two).
enum { kListingNameUnits = 259, kListingNameSize = 3 * kListingNameUnits + 1 };

struct ListingEntry {
  unsigned long attributes;
  char name[kListingNameSize];  // UTF-8, zero-terminated
};

struct Listing;  // an open folder listing

// What a listing finds out about each entry besides its name.
enum ListingDetail {
  kListEveryAttribute,  // every bit, as Windows lists it
  // kAttrDirectory and kAttrReparsePoint as Windows has them, which is what
  // a walk of a tree looks at; the other bits may be missing, and a file or
  // folder that vanishes while the folder is listed may still be given. On
  // POSIX most entries then need no status call of their own.
  kListKindOnly
};

// Starts listing the folder that |pattern| (folder path, separator, "*")
// names and fills |entry| with its first entry. Returns the open listing, or
// null when the folder cannot be listed. The entries come in the order in
// which Windows lists them, "." and ".." included where the file system has
// them, with the attributes that |detail| asks for.
Listing* find_first(const char* pattern, ListingDetail detail, ListingEntry* entry);

// Fills |entry| with the next entry: 1, or 0 when there is none left.
int find_next(Listing* listing, ListingEntry* entry);

// Ends a listing from find_first.
void find_close(Listing* listing);

// Reads |entry|, which |listing| gave and whose path is |path|, whole into
// |*bytes|, as open_file(path, "rb") and reads to its end would, most often
// with one read (a read that gives fewer bytes than asked ends a regular
// file). 1 with the file's bytes; 0 when it cannot be opened (|*bytes|
// empty) or a read failed (|*bytes| holds what was read before). Windows
// opens |path|. POSIX opens the name in the listed folder, so that the
// system need not walk the whole path again for each file, and does not ask
// again what a file is that the listing found to be a regular one unless its
// first read comes back empty or full: a FIFO, a socket or a device put in
// its place since still does not open and never makes a read wait, but a
// device that gives fewer bytes than asked would be read.
int read_listed_file(Listing* listing, const ListingEntry* entry, const char* path,
                     std::string* bytes);

// --- Console (console_*.cpp) -------------------------------------------------

// Makes standard output reach the user for a program asked to print there
// (|asked| 1). Windows: a GUI program attaches to the console of the process
// that started it (AttachConsole(ATTACH_PARENT_PROCESS)), or keeps the file
// or pipe its standard output was sent to; 0 when not asked or neither
// exists. POSIX: standard output always reaches the user, 1.
int attach_parent_console(int asked);

// Writes the |length| Shift-JIS bytes at |text| to standard output in the
// terminal's character set (Windows: UTF-16 to a console, the bytes as they
// are to a file or pipe; POSIX: UTF-8); a byte that is no CP932 character
// becomes "?" where text is converted. 1, or 0 on a write error.
int write_console(const char* text, size_t length);

// --- Streams (stream_*.cpp) --------------------------------------------------

// Opens the file at |path| with an fopen mode: "r" and "w" in text mode, as
// the Windows C runtime has it (a CR LF pair reads as LF, a 0x1A byte ends
// the text, every LF written reaches the file as CR LF), "rb" and "wb" in
// binary mode. Null when the file cannot be opened, when |path| names a
// folder, and, for reading, when it names anything but a regular file (a
// FIFO, a device, a socket), found at once without waiting on it. Close with
// close_file. Outputs that the user keeps go through open_output instead.
FILE* open_file(const char* path, const char* mode);

// Flushes and closes |file|: 1 when every byte reached the file, 0 on a write
// error or a failed close.
int close_file(FILE* file);

// Writes the size in bytes of the file or folder at |path| into |*size|:
// 1, or 0 when |path| names nothing that can be queried (nor a FIFO, a
// device or a socket, which have no status on Windows).
int get_file_size(const char* path, long long* size);

// Writes the full path of the current directory into |*path|: 1, or 0 when
// it could not be had (|*path| then empty).
int get_current_folder(std::string* path);

// 1 when |path| names a folder, else 0.
int is_folder(const char* path);

// --- Code page 932, composition and IDNA (codepage_*.cpp) -------------------

// Converts the zero-terminated UTF-16 |wide| to Shift-JIS, code page 932
// itself whatever the system's ANSI code page, as
// WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, size, "?",
// NULL) does: a unit without an exact mapping becomes "?", never a look-alike.
// With |size| 0 it returns the bytes needed, terminator included; otherwise
// it writes at most |size| bytes and returns the count written, or 0 when
// they do not fit.
int wide_to_ansi(const unsigned short* wide, char* ansi, int size);

// Converts the |count| UTF-16 units at |wide| as wide_to_ansi does, as
// WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, count, ansi, size,
// "?", NULL) does: no terminator is added, and a unit 0 becomes the byte 0.
// With |size| 0 it returns the bytes needed; otherwise it writes at most
// |size| bytes and returns the count written, or 0 when they do not fit (or
// |count| is 0).
int wide_span_to_ansi(const unsigned short* wide, int count, char* ansi, int size);

// Converts the zero-terminated Shift-JIS |ansi| to UTF-16 as
// MultiByteToWideChar(932, 0, ansi, -1, wide, size) does: with |size| 0 it
// returns the code units needed, terminator included; otherwise the count
// written, or 0 when they do not fit.
int ansi_to_wide(const char* ansi, unsigned short* wide, int size);

// Composes the |count| UTF-16 units at |wide| (Unicode NFC) into |out|, as
// NormalizeString(NormalizationC, wide, count, out, size) does: the units
// written, or 0 when they do not fit in |size| or |wide| is not well-formed
// (a lone surrogate).
int normalize_nfc(const unsigned short* wide, int count, unsigned short* out, int size);

// Converts the host name of |count| UTF-16 units at |wide| to its ASCII form
// by IDNA, as IdnToAscii(0, wide, count, out, size) does: the units written
// into |out|, or 0 when the name does not convert or does not fit.
int idn_to_ascii(const unsigned short* wide, int count, unsigned short* out, int size);

// --- Outputs replaced whole (stream_*.cpp) -----------------------------------

// An output written beside the file it replaces, so that a failed, killed or
// concurrent run never leaves half a file: the old file stays until the new
// one is complete on the disk, and then gives way to it in one step.
struct Output;

// Starts an output that will replace the file at |path|, in the fopen mode
// "w" (text, as open_file) or "wb": a new file beside it under a name of this
// run's own, which the browser never reads. Null when the output cannot be
// written, found without emptying the old file: its folder is missing, or a
// folder, or a file that cannot be opened for writing, stands at |path|.
Output* open_output(const char* path, const char* mode);

// The stream that the output's bytes go through.
FILE* output_stream(Output* output);

// Before it starts the new file, open_output removes the new files that
// runs killed before their end left beside |path| (names of the shape
// "<name>.<process>-<n>.tmp" whose process no longer runs); nothing else is
// touched, and one that cannot be removed stays without a word.

// Flushes the new file to the disk, closes it and puts it in place of the
// file at |path| in one step: finish_output, then place_output. 1, or 0
// when a write, the flush, the close or the replacement failed; the new file
// is then removed and the old one stays as it was. Frees |output|.
int commit_output(Output* output);

// Flushes the new file to the disk and closes it, beside the old file, for a
// tool that puts several outputs in place together at its end: 1, |output|
// then waiting for place_output or discard_output. 0 when a write, the flush
// or the close failed: the new file is removed, the old one stays as it was
// and |output| is freed.
int finish_output(Output* output);

// Puts the new file of the finished |output| in place of the file at its
// path in one step: 1, or 0 (the new file then removed, the old one as it
// was). Frees |output|.
int place_output(Output* output);

// place_output for the |count| finished |outputs| (null ones skipped), one
// after the other in their order with nothing done between the renames, so
// that a run killed in between leaves the shortest mix of old and new files;
// what makes the renames last through a crash of the system follows them.
// |placed[i]| gets 1 (also for a null one) or 0, and |errors[i]| the
// system's code for a rename that failed (0 otherwise). Frees them all.
void place_outputs(Output* const* outputs, int count, int* placed, int* errors);

// Closes (unless finished) and removes the new file; the old one stays as it
// was. Frees |output|.
void discard_output(Output* output);

// --- Backups of replaced files (stream_*.cpp) --------------------------------

// Makes the folder at |path| unless one stands there: 1 when a folder stands
// there afterwards, 0 otherwise.
int make_folder(const char* path);

enum KeepResult {
  kKeptWhole,      // |copy_path| holds the whole file
  kKeepNameTaken,  // something already stands at |copy_path|: nothing done
  kKeepFailed      // no copy could be made: nothing left at |copy_path|
};

// Keeps the file at |path| whole under |copy_path|, a name in the same file
// system that nothing holds yet, so that |copy_path| is at every instant
// absent or the whole file: a hard link where the file system has them,
// otherwise a copy written under a temporary name beside |copy_path|,
// flushed to the disk and then renamed. The file at |path| is not changed.
KeepResult keep_whole_copy(const char* path, const char* copy_path);

// Removes the file at |path|: 1, or 0 when it could not be removed.
int remove_file(const char* path);

// Removes the empty folder at |path|: 1, or 0 when it could not be removed.
int remove_folder(const char* path);

// --- Why the system refused (stream_*.cpp) -------------------------------------

// The system's code for the last failure of open_file, open_output,
// commit_output or find_first that the system named (Windows: the Win32
// error code; POSIX: errno), or 0 when the last such failure was the tools'
// own refusal (a folder where a file goes, a FIFO or a device) or when none
// failed. Read it right after the failed call.
int last_system_error();

// The system's own text for the code |error| in the user's language (UTF-8,
// without a trailing line end; Windows: FormatMessageW from the system, the
// user's default language; POSIX: strerror_r), or empty when it has none.
std::string system_error_text(int error);

#endif  // NUV_COMMON_PLATFORM_H
