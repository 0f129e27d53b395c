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

// The Shift-JIS form of the UTF-8 |text|: characters with an exact Shift-JIS
// mapping become their bytes, every other UTF-16 unit "?" (two for a
// character beyond U+FFFF).
std::string sjis_from_utf8(const char* text, size_t length);
std::string sjis_from_utf8(const std::string& text);

// The UTF-8 form of the Shift-JIS |text|.
std::string utf8_from_sjis(const char* text, size_t length);

#endif  // NUV_COMMON_UNICODE_H
