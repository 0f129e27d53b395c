// The operating-system services the tools use. One implementation per platform
// (platform_win32.cpp, platform_posix.cpp for the shell side; io_win32.cpp,
// io_posix.cpp for streams and code pages), chosen by CMake. Every text that
// crosses this interface is in the ANSI code page (CP932); the POSIX files
// convert to and from the file system's UTF-8 at their boundary.
#ifndef NUV_COMMON_PLATFORM_H
#define NUV_COMMON_PLATFORM_H

#include <stddef.h>
#include <stdio.h>

// The byte that separates path components: '\\' (92) on Windows, '/' on POSIX.
extern const char kPathSeparator;

// --- Shell side (platform_*.cpp) ---------------------------------------------

// Shows |text| under |caption| with a single OK button, no owner window and no
// icon, and returns when the user has dismissed it.
void show_message(const char* caption, const char* text);

// Writes the full path of the running executable into |path| (|size| bytes).
// 1 when the whole path fit with its terminator; 0 when it could not be had
// in full, |path| then being the empty string.
int get_module_path(char* path, size_t size);

enum SpecialFolder { kFavoritesFolder, kStartupFolder };

enum FolderResult {
  kFolderFound,       // |path| holds the folder's path
  kFolderNoLocation,  // the shell gave no location for the folder
  kFolderNoPath       // the location could not be turned into a path that fits
};

// Asks the shell for the user's |folder| and writes its path into |path|
// (|size| bytes, empty unless kFolderFound).
FolderResult get_special_folder(SpecialFolder folder, char* path, size_t size);

// File attribute bits as the Windows listing reports them.
enum {
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrDirectory = 16,
  kAttrArchive = 32,
  kAttrReparsePoint = 1024
};

struct ListingEntry {
  unsigned long attributes;
  char name[260];  // at most 259 bytes and the terminator
};

struct Listing;  // an open folder listing

// Starts listing the folder that |pattern| (folder path, separator, "*")
// names and fills |entry| with its first entry. Returns the open listing, or
// null when the folder cannot be listed. The entries come in the file
// system's order, "." and ".." included where the file system has them.
Listing* find_first(const char* pattern, ListingEntry* entry);

// Fills |entry| with the next entry: 1, or 0 when there is none left.
int find_next(Listing* listing, ListingEntry* entry);

// Ends a listing from find_first.
void find_close(Listing* listing);

// The shell link object behind a startup shortcut. Each call answers 1 only
// for complete success (S_OK); every other outcome, S_FALSE included, is 0.
struct ShellLink;
struct PersistFile;

// Enters a single-threaded COM apartment; its outcome is not examined.
void com_initialize();
// Leaves the apartment entered by com_initialize.
void com_uninitialize();
// Creates a shell link object into |*link|: 1, or 0 (|*link| then null).
int create_shell_link(ShellLink** link);
int link_set_path(ShellLink* link, const char* path);
int link_set_arguments(ShellLink* link, const char* arguments);
int link_set_working_directory(ShellLink* link, const char* directory);
// Asks the link for its persist interface into |*persist|: 1, or 0.
int link_query_persist(ShellLink* link, PersistFile** persist);
// Saves the link to |path| (UTF-16, zero-terminated), remembering the name.
int persist_save(PersistFile* persist, const unsigned short* path);
void persist_release(PersistFile* persist);
void link_release(ShellLink* link);

// --- Console (console_*.cpp) --------------------------------------------------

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

// --- Streams and code pages (io_*.cpp) ---------------------------------------

// Opens the file at |path| with an fopen mode: "r" and "w" in text mode, as
// the Windows C runtime has it (a CR LF pair reads as LF, a 0x1A byte ends
// the text, every LF written reaches the file as CR LF), "rb" and "wb" in
// binary mode. Null when the file cannot be opened, or when |path| names a
// folder. Close with close_file.
FILE* open_file(const char* path, const char* mode);

// Flushes and closes |file|: 1 when every byte reached the file, 0 on a write
// error or a failed close.
int close_file(FILE* file);

// Writes the size in bytes of the file or folder at |path| into |*size|:
// 1, or 0 when |path| names nothing that can be queried.
int get_file_size(const char* path, long long* size);

// Converts the zero-terminated UTF-16 |wide| to the ANSI code page, as
// WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, size, NULL, NULL) does: with
// |size| 0 it returns the bytes needed, terminator included; otherwise it
// writes at most |size| bytes and returns the count written, or 0 when they
// do not fit. A character the code page lacks becomes its default, "?".
int wide_to_ansi(const unsigned short* wide, char* ansi, int size);

// Converts the zero-terminated ANSI |ansi| to UTF-16 as
// MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, size) does: with |size| 0 it
// returns the code units needed, terminator included; otherwise the count
// written, or 0 when they do not fit.
int ansi_to_wide(const char* ansi, unsigned short* wide, int size);

#endif  // NUV_COMMON_PLATFORM_H
