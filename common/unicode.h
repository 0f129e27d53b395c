// UTF-8 and UTF-16, and Shift-JIS reached through them. Inside the tools a
// path or a message is UTF-8; on Windows it is WTF-8, in which a lone
// surrogate of a file name keeps a three-byte form of its own, so that every
// name the system lists opens again under the same name. Only what the
// browser reads is Shift-JIS (code page 932).
#ifndef NUV_COMMON_UNICODE_H
#define NUV_COMMON_UNICODE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// Decodes the UTF-8 (WTF-8) character at |p|, |left| bytes before the end,
// into |*code| and returns its length in bytes (1 to 4). A surrogate's
// three-byte form is taken as that surrogate; a byte that starts no
// well-formed sequence, an overlong form included, gives U+FFFD and 1.
size_t decode_utf8(const unsigned char* p, size_t left, uint32_t* code);

// Appends the UTF-16 form of the |length| UTF-8 bytes at |text| to |wide|.
void append_utf16(const char* text, size_t length, std::u16string* wide);

// Appends the UTF-8 form of the |length| UTF-16 units at |wide| to |text|;
// a surrogate without its partner gets its three-byte form.
void append_utf8(const char16_t* wide, size_t length, std::string* text);

// Whether the 16-bit |unit| is a combining mark (general category Mn, Mc or
// Me) or a Hangul vowel or final jamo: what may compose with the character
// before it.
bool is_combining_mark(uint32_t unit);

// The one way from UTF-16 to Shift-JIS for what the browser reads: appends
// the Shift-JIS form of the |count| units at |wide| to |out|. Each run of a
// character and the combining marks after it is composed (NFC) first; text
// without a mark goes as it is. Characters with an exact code page 932
// mapping become their bytes, and so do the eight that other platforms read
// from JIS bytes that code page 932 reads as another character (U+301C as
// U+FF5E, U+2014 as U+2015, U+2016 as U+2225, U+2212 as U+FF0D, U+00A2 as
// U+FFE0, U+00A3 as U+FFE1, U+00AC as U+FFE2, U+00A6 as U+FFE4); every
// other unit becomes "?" (two for a character beyond U+FFFF), U+0000 the
// byte 0.
void append_sjis(const char16_t* wide, size_t count, std::string* out);

// What append_sjis makes of the unit |unit| that the code page 932 table
// (sjis_table.h) leaves unmapped, when no combining mark follows it: a JIS
// variant's counterpart's value, "?" for the others, or kSjisNeedsRun for a
// combining mark or a surrogate, whose bytes depend on the units around it.
enum { kSjisNeedsRun = 0xFFFF };
uint16_t sjis_unmapped_value(uint16_t unit);

// How many units at the end of the |count| at |wide| a conversion in pieces
// keeps back for the next piece, so that a mark at its start still meets
// the character it belongs to and a surrogate pair is never cut: the last
// character and the marks after it, or 0 when the whole piece is marks.
size_t sjis_hold_back(const char16_t* wide, size_t count);

// The Shift-JIS form of the UTF-8 |text|, through append_sjis.
std::string sjis_from_utf8(const char* text, size_t length);
std::string sjis_from_utf8(const std::string& text);

// The same appended to |*out|, through |*wide| (emptied first): a caller
// that converts many texts keeps both, so that no conversion allocates.
void append_sjis_from_utf8(const char* text, size_t length, std::u16string* wide, std::string* out);

// Decodes the UTF-7 (RFC 2152) |text| into |*wide|: 1, or 0 when it is not
// well-formed UTF-7, |*wide| then empty. ASCII other than "+" stands for
// itself; "+-" is "+"; "+" starts base64 of UTF-16 units, which a "-"
// (dropped) or any other character (kept) ends, with at most five bits left
// over, all zero. A "+" without base64 after it (but "+-"), bits left over
// and a byte beyond ASCII make the text ill-formed.
int decode_utf7(const char* text, size_t length, std::u16string* wide);

// The UTF-8 form of the Shift-JIS |text|.
std::string utf8_from_sjis(const char* text, size_t length);

#endif  // NUV_COMMON_UNICODE_H
