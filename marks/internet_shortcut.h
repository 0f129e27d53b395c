// The Internet shortcut reader: one .url entry of the Favorites becomes one
// link line of bookmark.html.
#ifndef NUV_MARKS_INTERNET_SHORTCUT_H
#define NUV_MARKS_INTERNET_SHORTCUT_H

#include <stdio.h>

// Reads the entry at |path| whose listed name is |name| (UTF-8, modifiable).
// An entry whose name does not end in ".url" (any case of the letters) is no
// shortcut: 1, nothing written. Otherwise |name| is cut at its last full stop
// and the file is scanned for the first line of an "[InternetShortcut]"
// section (up to the next line that begins with "[") that splits at "=" with
// a key beginning with "URL"; its value, byte for byte, goes into the link
// line written at |depth| to |out| with the Shift-JIS form of the name: 1. A
// file that cannot be opened or holds no such line gives 0 and writes
// nothing.
int read_internet_shortcut(const char* path, char* name, int depth, FILE* out);

#endif  // NUV_MARKS_INTERNET_SHORTCUT_H
