// The writer of bookmark.html: its lines gathered and written out in pieces,
// and the counting of its tags.
#include "bookmark_file.h"

#include <stdint.h>
#include <string.h>

#include <string>

#include "byte_scan.h"
#include "line_utils.h"
#include "messages.h"
#include "sjis.h"

const char kMarksCaption[] = "nuvmarks";

// The list's two lines, as every folder and the outermost list have them.
static const char kListStart[] = "<dl><p>";
static const char kListEnd[] = "</dl><p>";

// The lines that open every bookmark.html, in their order.
static const char* const kHeaderLines[] = {
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>",
    kBookmarkComment,
    kBookmarkNotice,
    kBookmarkNoEdit,
    kBookmarkTitle,
    kBookmarkHeading,
    kListStart,
};

static void write_out(BookmarkWriter* writer) {
  fwrite(writer->text.data(), 1, writer->text.size(), writer->out);
  writer->text.clear();
}

// Adds the |length| bytes at |bytes|. With a stream, bytes that would pass
// a piece send what is held first, and a run longer than a piece goes
// straight out: the buffer keeps the size it was given.
static void put(BookmarkWriter* writer, const char* bytes, size_t length) {
  if (writer->out != nullptr && writer->text.size() + length > kBookmarkPiece) {
    write_out(writer);
    if (length > kBookmarkPiece) {
      fwrite(bytes, 1, length, writer->out);
      return;
    }
  }
  writer->text.append(bytes, length);
}

static void put_text(BookmarkWriter* writer, const char* text) { put(writer, text, strlen(text)); }

static void write_indent(BookmarkWriter* writer, int depth) {
  for (int i = 0; i < depth; ++i) put(writer, "    ", 4);
}

static void write_plain_line(BookmarkWriter* writer, int depth, const char* text, size_t length) {
  write_indent(writer, depth);
  put(writer, text, length);
  put(writer, "\r\n", 2);
}

void write_bookmark_header(BookmarkWriter* writer, FILE* out) {
  writer->out = out;
  writer->text.clear();
  if (out != nullptr) writer->text.reserve(kBookmarkPiece);
  for (const char* line : kHeaderLines) write_plain_line(writer, 0, line, strlen(line));
}

void write_folder_start(BookmarkWriter* writer, int depth, const char* name, size_t name_length) {
  write_indent(writer, depth);
  put_text(writer, "<dt><h3>");
  put(writer, name, name_length);
  put_text(writer, "</h3>\r\n");
  write_plain_line(writer, depth, kListStart, sizeof kListStart - 1);
}

void write_folder_end(BookmarkWriter* writer, int depth) {
  write_plain_line(writer, depth, kListEnd, sizeof kListEnd - 1);
}

void write_bookmark_end(BookmarkWriter* writer) {
  write_folder_end(writer, 0);
  if (writer->out != nullptr) write_out(writer);
}

// The bytes of a URL that would end the href attribute ('"'), open or close
// a tag, or break the line.
static bool needs_percent(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>';
}

void write_link(BookmarkWriter* writer, int depth, const char* url, size_t url_length,
                const char* name, size_t name_length) {
  static const char kHex[] = "0123456789ABCDEF";
  write_indent(writer, depth);
  put_text(writer, "<dt><a href=\"");
  size_t plain = 0;  // start of the run of bytes copied as they are
  for (size_t i = 0; i < url_length; ++i) {
    unsigned char c = (unsigned char)url[i];
    if (!needs_percent(c)) continue;
    put(writer, url + plain, i - plain);
    const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 0x0F]};
    put(writer, escaped, 3);
    plain = i + 1;
  }
  put(writer, url + plain, url_length - plain);
  put_text(writer, "\">");
  put(writer, name, name_length);
  put_text(writer, "</a>\r\n");
}

// Whether the |length| bytes at |text| are the lower-case ASCII |tag|, case
// ignored.
static bool is_tag(const char* text, const char* tag, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (fold_ascii_case(text[i]) != tag[i]) return false;
  }
  return true;
}

// The two tags counted, as eight bytes to compare with a word of the text:
// the bytes that count (|mask|), and the letters among them (|fold|, their
// case bit), which an OR with it turns to lower case. OR-ing 0x20 onto a
// byte gives 'd' only for 'd' and 'D', and so for each letter here.
struct TagWord {
  unsigned char bytes[8];
  unsigned char mask[8];
  unsigned char fold[8];
};
static const TagWord kFolderTag = {{'<', 'd', 't', '>', '<', 'h', '3', 0},
                                   {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0},
                                   {0, 0x20, 0x20, 0, 0, 0x20, 0, 0}};
static const TagWord kLinkTag = {{'<', 'd', 't', '>', '<', 'a', 0, 0},
                                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},
                                 {0, 0x20, 0x20, 0, 0, 0x20, 0, 0}};

// Whether the word |word| of the text begins with |tag|, case ignored.
static inline bool word_is_tag(uint64_t word, const TagWord& tag) {
  return ((word | load_word(tag.fold)) & load_word(tag.mask)) == load_word(tag.bytes);
}

// Counts the tag that may start at |at|, with |room| bytes from there on.
static inline void count_at(TagCount* count, const char* at, size_t room) {
  if (room >= 8) {
    uint64_t word = load_word(reinterpret_cast<const unsigned char*>(at));
    if (word_is_tag(word, kFolderTag)) {
      ++count->folders;
    } else if (word_is_tag(word, kLinkTag)) {
      ++count->links;
    }
  } else if (room >= 7 && is_tag(at, "<dt><h3", 7)) {
    ++count->folders;
  } else if (room >= 6 && is_tag(at, "<dt><a", 6)) {
    ++count->links;
  }
}

// Counts the tags of the marks |marks| (zero_byte_hint's, which may mark
// a byte too many) of the word of the text at |at|, |room| bytes from |at|.
static inline void count_marked(TagCount* count, uint64_t marks, const char* at, size_t room) {
  while (marks != 0) {
    size_t place = first_marked_byte(marks);
    count_at(count, at + place, room - place);
    marks = without_first_marked_byte(marks);
  }
}

// The first of the blocks of sixteen places from |i| on, before |stop|,
// that holds a "<" with another "<" four bytes after it, or |stop|, with
// the marks (zero_byte_hint's, which may mark a byte too many) of those
// places in its two words: a byte of the OR of the word at a place and the
// word four bytes after is 0 where both are "<". A loop of its own, whose
// few values stay in registers.
static inline size_t next_pair_block(const unsigned char* bytes, size_t i, size_t stop,
                                     uint64_t marks[2]) {
  const uint64_t pattern = 0x0101010101010101u * (unsigned char)'<';
  for (; i < stop; i += 16) {
    marks[0] =
        zero_byte_hint((load_word(bytes + i) ^ pattern) | (load_word(bytes + i + 4) ^ pattern));
    marks[1] = zero_byte_hint((load_word(bytes + i + 8) ^ pattern) |
                              (load_word(bytes + i + 12) ^ pattern));
    if ((marks[0] | marks[1]) != 0) break;
  }
  return i;
}

// Counts the tags that start at the positions |from| to |to| - 1 of the
// |size| bytes at |text|, each checked with the bytes there are. Both tags
// have a "<" four bytes after their "<", which few other places of a page
// have: sixteen places at a time are tested for the two together, and only
// those that pass are looked at whole (bench: convert, where a "<" comes
// every 30 bytes or so and a tag every 130).
static void count_starts(TagCount* count, const char* text, size_t size, size_t from, size_t to) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  // The blocks with their sixteen places before |to| and the twenty bytes
  // their test reads before |size|.
  size_t blocks = to >= from + 16 && size >= from + 20
                      ? ((to - 16 < size - 20 ? to - 16 : size - 20) - from) / 16 + 1
                      : 0;
  size_t stop = from + 16 * blocks;
  size_t i = from;
  uint64_t marks[2];
  while ((i = next_pair_block(bytes, i, stop, marks)) < stop) {
    count_marked(count, marks[0], text + i, size - i);
    count_marked(count, marks[1], text + i + 8, size - i - 8);
    i += 16;
  }
  for (; i < to; ++i) {
    if (text[i] == '<') count_at(count, text + i, size - i);
  }
}

// The longest tag counted.
enum { kLongestTag = 7 };

void count_tags(TagCount* count, const char* text, size_t length) {
  std::string& carry = count->carry;
  if (length < kLongestTag) {
    // A short piece: the carry and the piece together, the starts with a
    // whole tag's room after them counted, the rest carried.
    carry.append(text, length);
    size_t room = carry.size() >= kLongestTag ? carry.size() - kLongestTag + 1 : 0;
    count_starts(count, carry.data(), carry.size(), 0, room);
    carry.erase(0, room);
    return;
  }
  // The starts in the carry, each with the piece's first bytes after it.
  std::string joined = carry;
  joined.append(text, kLongestTag - 1);
  count_starts(count, joined.data(), joined.size(), 0, carry.size());
  count_starts(count, text, length, 0, length - kLongestTag + 1);
  carry.assign(text + length - kLongestTag + 1, kLongestTag - 1);
}

void finish_tag_count(TagCount* count) {
  count_starts(count, count->carry.data(), count->carry.size(), 0, count->carry.size());
  count->carry.clear();
}

void append_escaped(std::string* html, const char* text, size_t length) {
  size_t plain = 0;
  for (size_t i = 0; i < length; ++i) {
    const char* entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      default:
        continue;
    }
    html->append(text + plain, i - plain);
    html->append(entity);
    plain = i + 1;
  }
  html->append(text + plain, length - plain);
}
