// The Internet shortcut reader: the URL that one .url file of the Favorites
// links to.
#ifndef NUV_MARKS_INTERNET_SHORTCUT_H
#define NUV_MARKS_INTERNET_SHORTCUT_H

#include <stddef.h>

#include <string>

// Scans the |length| bytes at |bytes|, one .url file read whole, for the
// first line of an "[InternetShortcut]" section (up to the next line
// that begins with "[") that splits at "=" with a key beginning with "URL"
// (any case of the letters), and for the first such line of an
// "[InternetShortcut.W]" section, the address in UTF-7. 1 with the link's
// address in |*url|: the value of the first, byte for byte, when there is no
// second, when the second does not decode, or when the first is the second's
// exact Shift-JIS form; otherwise the second's address as an ASCII URI
// (ascii_uri). 0 when the file holds neither line, |*url| then empty. The
// lines are those of the file read in binary mode: a CR LF is no LF of its
// own, a 0x1A byte ends nothing, a line is seen up to its first NUL. Which
// entries are shortcuts, how they are read, and the line written for one,
// are the walk's business.
int read_internet_shortcut(const char* bytes, size_t length, std::string* url);

// The ASCII form of the Unicode |address|, as browsers write it: the host
// of a "scheme://" address by IDNA (percent-encoded when it does not
// convert), every other character beyond ASCII, and U+0000, as the
// percent-encoded bytes of its UTF-8 form (a lone surrogate as U+FFFD's).
std::string ascii_uri(const std::u16string& address);

#endif  // NUV_MARKS_INTERNET_SHORTCUT_H
