// The line output of bookmark.html: indentation, text and CR LF.
#include "bookmark_file.h"

#include <stdarg.h>
#include <string.h>

#include <string>

#include "ascii.h"
#include "line_utils.h"
#include "messages.h"
#include "sjis.h"

const char kMarksCaption[] = "nuvmarks";

void write_line(FILE* out, const char* format, ...) {
  char text[kLineTextSize];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) {
    // Nothing was formatted: nothing is written.
  } else if (length + 2 <= (int)sizeof text) {
    // The CR LF takes the place of the NUL and the byte after it, so that
    // the line goes out in one write.
    text[length] = '\r';
    text[length + 1] = '\n';
    fwrite(text, 1, (size_t)length + 2, out);
  } else if (length < (int)sizeof text) {
    fwrite(text, 1, (size_t)length, out);
    fwrite("\r\n", 1, 2, out);
  } else {
    // Only a link with a URL of thousands of bytes gets here: the stream
    // formats it again, in pieces, so nothing is cut.
    vfprintf(out, format, again);
    fwrite("\r\n", 1, 2, out);
  }
  va_end(again);
}

void write_indent(FILE* out, int depth) {
  for (int i = 0; i < depth; ++i) fwrite("    ", 1, 4, out);
}

// The lines that open every bookmark.html, in their order.
static const char* const kHeaderLines[] = {
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>",
    kBookmarkComment,
    kBookmarkNotice,
    kBookmarkNoEdit,
    kBookmarkTitle,
    kBookmarkHeading,
    "<dl><p>",
};

void write_bookmark_header(FILE* out) {
  for (const char* line : kHeaderLines) write_line(out, "%s", line);
}

void append_bookmark_header(std::string* html) {
  for (const char* line : kHeaderLines) append_bookmark_line(html, 0, line, strlen(line));
}

static void append_indent(std::string* html, int depth) {
  if (depth > 0) html->append((size_t)depth * 4, ' ');
}

void append_bookmark_line(std::string* html, int depth, const char* text, size_t length) {
  append_indent(html, depth);
  html->append(text, length);
  html->append("\r\n", 2);
}

// The bytes of a URL that would end the href attribute ('"'), open or close
// a tag, or break the line.
static bool needs_percent(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>';
}

void append_link_line(std::string* html, int depth, const char* url, size_t url_length,
                      const char* name, size_t name_length) {
  static const char kHex[] = "0123456789ABCDEF";
  append_indent(html, depth);
  html->append("<dt><a href=\"");
  size_t plain = 0;  // start of the run of bytes copied as they are
  for (size_t i = 0; i < url_length; ++i) {
    unsigned char c = (unsigned char)url[i];
    if (!needs_percent(c)) continue;
    html->append(url + plain, i - plain);
    const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 0x0F]};
    html->append(escaped, 3);
    plain = i + 1;
  }
  html->append(url + plain, url_length - plain);
  html->append("\">");
  html->append(name, name_length);
  html->append("</a>\r\n");
}

void write_link(FILE* out, int depth, const char* url, const char* name) {
  std::string line;
  append_link_line(&line, depth, url, strlen(url), name, strlen(name));
  fwrite(line.data(), 1, line.size(), out);
}

// Whether the |length| bytes at |text| are the lower-case ASCII |tag|, case
// ignored.
static bool is_tag(const char* text, const char* tag, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (fold_ascii_case(text[i]) != tag[i]) return false;
  }
  return true;
}

// Counts the tags that start at the positions |from| to |to| - 1 of the
// |size| bytes at |text|, each checked with the bytes there are.
static void count_starts(TagCount* count, const char* text, size_t size, size_t from, size_t to) {
  while (from < to) {
    const char* at = find_byte(text + from, to - from, '<');
    if (at == nullptr) return;
    size_t i = (size_t)(at - text);
    if (size - i >= 7 && is_tag(at, "<dt><h3", 7)) {
      ++count->folders;
    } else if (size - i >= 6 && is_tag(at, "<dt><a", 6)) {
      ++count->links;
    }
    from = i + 1;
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
