// What a text's bytes are, told as the text comes in pieces: strict UTF-8,
// Shift-JIS as code page 932 has it, both or neither. The one state machine
// of both: nuvprep decides a source's encoding with it, nuvmarks a dropped
// file's.
#ifndef NUV_COMMON_ENCODING_CHECK_H
#define NUV_COMMON_ENCODING_CHECK_H

#include <stddef.h>

// The state of both checks over a text that comes in pieces. A caller that
// needs one check only sets the other false before the first piece: the
// bytes are then looked at for that one alone, faster.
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

// Checks the |length| bytes at |bytes|, the next piece of the text. Once
// both checks have failed the rest is not looked at.
void check_encoding(EncodingCheck* check, const unsigned char* bytes, size_t length);

// Ends the checks at the end of the text: a cut sequence fails either one.
void finish_encoding_check(EncodingCheck* check);

#endif  // NUV_COMMON_ENCODING_CHECK_H
