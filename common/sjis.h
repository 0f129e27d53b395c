// Shift-JIS (code page 932) bytes as the tools read them, and the A-to-Z
// case fold that leaves every other byte, a Shift-JIS one included, as it is
// whatever the C library's locale thinks of it.
#ifndef NUV_COMMON_SJIS_H
#define NUV_COMMON_SJIS_H

// Whether |byte| starts a double-byte character: 0x81 to 0x9F, 0xE0 to 0xFC.
inline bool is_sjis_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether |byte| can end a double-byte character: 0x40 to 0xFC but 0x7F.
// Many are ASCII bytes ('\\' is the trail byte of 表, 0x95 0x5C).
inline bool is_sjis_trail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// |c| in lower case when it is one of A to Z, else |c| itself.
inline char fold_ascii_case(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// The class of the byte at |at| in the zero-terminated Shift-JIS |text|, read
// from its start: 1 lead byte, 2 trail byte, 0 single-byte character (and
// any position at or past the terminator).
int sjis_byte_class(const char* text, const char* at);

#endif  // NUV_COMMON_SJIS_H
