// The Internet shortcut reader: the URL that one .url file of the Favorites
// links to.
#ifndef NUV_MARKS_INTERNET_SHORTCUT_H
#define NUV_MARKS_INTERNET_SHORTCUT_H

#include <stdio.h>

#include <string>

// Scans the file at |path| (UTF-8) for the first line of an
// "[InternetShortcut]" section (up to the next line that begins with "[")
// that splits at "=" with a key beginning with "URL" (any case of the
// letters). 1 with its value, byte for byte, in |*url|; 0 when the file
// cannot be opened or holds no such line, |*url| then empty. Which entries
// are shortcuts, and the line written for one, are the walk's business.
int read_internet_shortcut(const char* path, std::string* url);

// The same for the |file| open for reading in binary mode, read from where
// it stands; 0 when it holds no such line. The caller closes |file|.
int read_internet_shortcut(FILE* file, std::string* url);

#endif  // NUV_MARKS_INTERNET_SHORTCUT_H
