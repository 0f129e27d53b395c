// What a dropped file's bytes are: strict UTF-8, Shift-JIS, both or neither,
// told as the file is read; and the repair of broken UTF-8 in a Bookmarks
// file, as browsers read one.
#ifndef NUV_MARKS_TEXT_CHECK_H
#define NUV_MARKS_TEXT_CHECK_H

#include <stddef.h>

#include <string>

// The state of both checks over a text that comes in pieces.
struct EncodingCheck {
  // Strict UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF,
  // no stray continuation byte, no sequence cut by the end.
  bool utf8 = true;
  // Shift-JIS as code page 932 has it: single bytes 0x00 to 0x7F and 0xA1
  // to 0xDF, every lead byte followed by a trail byte (sjis.h).
  bool sjis = true;
  int utf8_needed = 0;                    // continuation bytes still due
  unsigned char low = 0x80, high = 0xBF;  // the range of the next one
  bool sjis_lead = false;                 // the last byte was a lead byte
};

// Checks the |length| bytes at |bytes|, the next piece of the text.
void check_encoding(EncodingCheck* check, const unsigned char* bytes, size_t length);

// Ends the checks at the end of the text: a cut sequence fails either one.
void finish_encoding_check(EncodingCheck* check);

// Whether |length| bytes at |bytes| need repair_utf8: invalid UTF-8, a \u
// escape of a surrogate without its partner inside a JSON string, or a
// number outside one that a double may not hold.
bool needs_utf8_repair(const unsigned char* bytes, size_t length);

// The |length| bytes at |bytes| with each ill-formed part of the UTF-8 (a
// byte that begins no sequence, or a lead byte with the continuation bytes
// that fit it before one that does not) replaced by U+FFFD (EF BF BD), and inside JSON strings
// every escape \uD800 to \uDFFF without its partner by \uFFFD: the text that a browser reads from a
// broken Bookmarks file. Outside strings, a number with an exponent or of more than 15 characters
// becomes 0: the import uses no number, and the JSON reader refuses one beyond a double.
std::string repair_utf8(const unsigned char* bytes, size_t length);

#endif  // NUV_MARKS_TEXT_CHECK_H
