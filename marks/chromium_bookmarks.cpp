// Chromium Bookmarks files: a streaming JSON parse keeps the bookmarks and
// their folders, then bookmark.html is written from them.
#include "chromium_bookmarks.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "bookmark_file.h"
#include "platform.h"
#include "text_check.h"
#include "unicode.h"

const ChromiumLimits kChromiumLimits = {64u << 20, 200, 128u << 20};

namespace {

enum NodeType : uint8_t { kTypeOther, kTypeFolder, kTypeUrl };

// A piece of the string pool: |length| bytes from |at|.
struct Span {
  uint32_t at;
  uint32_t length;
};

// One kept node. Nodes stand in the file's order, each before the nodes
// below it, so that a node and everything below it are the indices from its
// own to |end|. The input is at most max_bytes, so 32-bit offsets do.
struct Node {
  Span name;
  Span url;
  Span key;  // a root's member name in "roots"
  uint32_t end;
  uint32_t depth;  // the level it is written at: 1 for a root
  NodeType type;
  uint8_t seen;  // kSeen* and kGot* bits
};

// kSeen*: the member was met (the first counts); kGot*: it was a string.
enum : uint8_t {
  kSeenName = 1,
  kSeenUrl = 2,
  kSeenType = 4,
  kSeenChildren = 8,
  kGotName = 16,
  kGotUrl = 32
};

// What an open object or array is to the import.
enum FrameKind : uint8_t {
  kFrameTop,       // the outermost object
  kFrameRoots,     // the "roots" object
  kFrameNode,      // a root or a node in a "children" array
  kFrameChildren,  // the "children" array of a node
  kFrameSkip       // anything else, passed over with what it holds
};

// What the value after the current key of an object is for.
enum Expect : uint8_t {
  kExpectNothing,
  kExpectRoots,
  kExpectRoot,
  kExpectChildren,
  kExpectName,
  kExpectUrl,
  kExpectType
};

struct Frame {
  FrameKind kind;
  Expect expect;
  uint32_t node;       // kFrameNode, kFrameChildren: the node's index
  uint32_t pool_mark;  // kFrameNode: the pool's size when the node began
  Span key;            // kFrameRoots: the current member name
};

bool equals(const char* text, size_t length, const char* word) {
  return length == strlen(word) && memcmp(text, word, length) == 0;
}

// The SAX handler of rapidjson's reader. It answers false to stop the parse
// when the outermost value is no object or the nesting is too deep.
class BookmarksHandler {
 public:
  explicit BookmarksHandler(int max_depth) : max_depth_(max_depth) {}

  bool Null() { return scalar(); }
  bool Bool(bool) { return scalar(); }
  bool Int(int) { return scalar(); }
  bool Uint(unsigned) { return scalar(); }
  bool Int64(int64_t) { return scalar(); }
  bool Uint64(uint64_t) { return scalar(); }
  bool Double(double) { return scalar(); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar(); }

  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (frames_.empty()) return scalar();
    if (!shape_allows(false, false)) return false;
    Frame& frame = frames_.back();
    Expect expect = frame.expect;
    frame.expect = kExpectNothing;
    if (frame.kind != kFrameNode) return true;
    Node& node = nodes_[frame.node];
    if (expect == kExpectName) {
      node.name = pool_add(text, length);
      node.seen |= kGotName;
    } else if (expect == kExpectUrl) {
      node.url = pool_add(text, length);
      node.seen |= kGotUrl;
    } else if (expect == kExpectType) {
      if (equals(text, length, "folder")) node.type = kTypeFolder;
      if (equals(text, length, "url")) node.type = kTypeUrl;
    }
    return true;
  }

  bool Key(const char* text, rapidjson::SizeType length, bool) {
    Frame& frame = frames_.back();
    frame.expect = kExpectNothing;
    if (frame.kind == kFrameTop) {
      if (!roots_seen_ && equals(text, length, "roots")) frame.expect = kExpectRoots;
    } else if (frame.kind == kFrameRoots) {
      frame.expect = kExpectRoot;
      frame.key = pool_add(text, length);
    } else if (frame.kind == kFrameNode) {
      Node& node = nodes_[frame.node];
      static const struct {
        const char* word;
        uint8_t bit;
        Expect expect;
      } kMembers[] = {{"children", kSeenChildren, kExpectChildren},
                      {"name", kSeenName, kExpectName},
                      {"url", kSeenUrl, kExpectUrl},
                      {"type", kSeenType, kExpectType}};
      for (const auto& member : kMembers) {
        if (!equals(text, length, member.word)) continue;
        // The first of a member counts; a second one is passed over.
        if ((node.seen & member.bit) == 0) frame.expect = member.expect;
        node.seen |= member.bit;
        break;
      }
    }
    return true;
  }

  bool StartObject() {
    if (frames_.empty()) return push(kFrameTop, 0, 0);
    if (!shape_allows(true, false)) return false;
    Frame& parent = frames_.back();
    Expect expect = parent.expect;
    parent.expect = kExpectNothing;
    if (expect == kExpectRoots) {
      roots_seen_ = true;
      return push(kFrameRoots, 0, 0);
    }
    if (expect == kExpectRoot) return push_node(parent.key, 1);
    if (parent.kind == kFrameChildren) {
      uint32_t depth = nodes_[parent.node].depth + 1u;
      return push_node(Span{0, 0}, depth);
    }
    return push(kFrameSkip, 0, 0);
  }

  bool EndObject(rapidjson::SizeType) {
    Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == kFrameNode) finish_node(frame);
    return true;
  }

  bool StartArray() {
    if (frames_.empty()) return scalar();
    if (!shape_allows(false, true)) return false;
    Frame& parent = frames_.back();
    Expect expect = parent.expect;
    parent.expect = kExpectNothing;
    if (expect == kExpectChildren) return push(kFrameChildren, parent.node, 0);
    return push(kFrameSkip, 0, 0);
  }

  bool EndArray(rapidjson::SizeType) {
    frames_.pop_back();
    return true;
  }

  bool outer_object() const { return outer_object_; }
  bool roots_seen() const { return roots_seen_; }
  bool too_deep() const { return too_deep_; }
  bool wrong_shape() const { return wrong_shape_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::string& pool() const { return pool_; }

 private:
  // A value other than an object or array: the member it stands for is done.
  // As the outermost value it tells that the text is no Bookmarks file.
  bool scalar() {
    if (frames_.empty()) return false;
    if (!shape_allows(false, false)) return false;
    frames_.back().expect = kExpectNothing;
    return true;
  }

  // Whether the value that starts now (an object, an array or neither) is of
  // the kind its place asks for: "roots" and each node of a "children" array
  // are objects, a member of "roots" is no array, "children" is an array. A value of
  // another kind stops the parse: the file is no Bookmarks file a browser
  // would read, and importing the rest would lose bookmarks without a word.
  bool shape_allows(bool object, bool array) {
    const Frame& frame = frames_.back();
    bool allowed = true;
    if (frame.kind == kFrameChildren) {
      allowed = object;
    } else if (frame.expect == kExpectRoots) {
      allowed = object;
    } else if (frame.expect == kExpectRoot) {
      // A string or number among the roots is the browser's own data
      // ("sync_transaction_version"); an array would be a root of no use.
      allowed = !array;
    } else if (frame.expect == kExpectChildren) {
      allowed = array;
    }
    if (!allowed) wrong_shape_ = true;
    return allowed;
  }

  bool push(FrameKind kind, uint32_t node, uint32_t pool_mark) {
    if (frames_.size() >= (size_t)max_depth_) {
      too_deep_ = true;
      return false;
    }
    if (frames_.empty()) outer_object_ = true;
    frames_.push_back(Frame{kind, kExpectNothing, node, pool_mark, Span{0, 0}});
    return true;
  }

  bool push_node(Span key, uint32_t depth) {
    uint32_t mark = (uint32_t)pool_.size();
    Node node = {Span{0, 0}, Span{0, 0}, key, 0, depth, kTypeOther, 0};
    if (depth == 1) node.type = kTypeFolder;  // a root is a folder whatever its type says
    nodes_.push_back(node);
    return push(kFrameNode, (uint32_t)(nodes_.size() - 1), mark);
  }

  // A node is kept when it is a link or a folder (empty or not), a root when
  // a kept node is below it.
  void finish_node(const Frame& frame) {
    uint32_t index = frame.node;
    Node& node = nodes_[index];
    bool keep;
    if (node.depth == 1) {
      keep = nodes_.size() > index + 1;
    } else if (node.type == kTypeFolder) {
      keep = true;
    } else if (node.type == kTypeUrl && (node.seen & kGotUrl) != 0) {
      // A link holds nothing, whatever children it was given. Their text
      // stays in the pool, among the link's own.
      nodes_.resize(index + 1);
      keep = true;
    } else {
      keep = false;
    }
    if (!keep) {
      // The root key of a dropped root came before the mark and stays.
      nodes_.resize(index);
      pool_.resize(frame.pool_mark);
      return;
    }
    nodes_[index].end = (uint32_t)nodes_.size();
  }

  Span pool_add(const char* text, size_t length) {
    Span span = {(uint32_t)pool_.size(), (uint32_t)length};
    pool_.append(text, length);
    return span;
  }

  const int max_depth_;
  bool outer_object_ = false;
  bool roots_seen_ = false;
  bool too_deep_ = false;
  bool wrong_shape_ = false;
  std::vector<Frame> frames_;
  std::vector<Node> nodes_;
  std::string pool_;  // the UTF-8 names, URLs and root keys
};

// Appends the ANSI code page form of the UTF-8 |text| to |out|, through
// UTF-16 in pieces of a fixed size. U+0000 becomes the byte 0.
void append_ansi(std::string* out, const char* text, size_t length) {
  enum { kPiece = 1024 };
  char16_t wide[kPiece + 3];
  size_t count = 0;
  // A full piece keeps its last character and the marks after it for the
  // next one, so that they compose whole.
  auto flush = [&](bool whole) {
    size_t held = whole ? 0 : sjis_hold_back(wide, count);
    append_sjis(wide, count - held, out);
    memmove(wide, wide + count - held, held * sizeof *wide);
    count = held;
  };
  const unsigned char* at = (const unsigned char*)text;
  const unsigned char* end = at + length;
  while (at < end) {
    // The parse has checked the text, so each sequence decodes whole; a
    // surrogate's three-byte form gives the unit itself.
    uint32_t value;
    at += decode_utf8(at, (size_t)(end - at), &value);
    if (value == 0) {
      flush(true);
      out->push_back('\0');
    } else if (value >= 0x10000) {
      // Both units go into one piece, so that a pair is never cut.
      wide[count++] = (char16_t)(0xD800 + ((value - 0x10000) >> 10));
      wide[count++] = (char16_t)(0xDC00 + ((value - 0x10000) & 0x3FF));
    } else {
      wide[count++] = (char16_t)value;
    }
    if (count >= kPiece) flush(false);
  }
  flush(true);
}

// The order of the roots: the three that every profile has, then the rest.
int root_rank(const char* key, size_t length) {
  static const char* const kFirstRoots[] = {"bookmark_bar", "other", "synced"};
  for (int i = 0; i < 3; ++i) {
    if (equals(key, length, kFirstRoots[i])) return i;
  }
  return 3;
}

// Writes the kept |nodes| to |out| below the header; 0 as soon as the text
// passes |max_html| bytes.
int write_nodes(const std::vector<Node>& nodes, const std::string& pool, size_t max_html,
                BookmarkWriter* out) {
  std::vector<uint32_t> roots;
  for (uint32_t i = 0; i < nodes.size(); i = nodes[i].end) roots.push_back(i);
  std::stable_sort(roots.begin(), roots.end(), [&](uint32_t a, uint32_t b) {
    return root_rank(&pool[nodes[a].key.at], nodes[a].key.length) <
           root_rank(&pool[nodes[b].key.at], nodes[b].key.length);
  });
  std::string ansi;
  std::string name;
  std::string url;
  std::vector<uint32_t> open;  // the folders whose lists are open, innermost last
  for (uint32_t root : roots) {
    for (uint32_t i = root; i < nodes[root].end; ++i) {
      while (!open.empty() && i >= nodes[open.back()].end) {
        write_folder_end(out, nodes[open.back()].depth);
        open.pop_back();
      }
      const Node& node = nodes[i];
      // A root without a name of its own is named by its key.
      Span shown = node.depth == 1 && (node.seen & kGotName) == 0 ? node.key : node.name;
      ansi.clear();
      append_ansi(&ansi, &pool[shown.at], shown.length);
      for (char& c : ansi) {
        if ((unsigned char)c < 0x20 || c == 0x7F) c = ' ';
      }
      name.clear();
      append_escaped(&name, ansi.data(), ansi.size());
      if (node.type == kTypeUrl && node.depth > 1) {
        url.clear();
        append_ansi(&url, &pool[node.url.at], node.url.length);
        write_link(out, node.depth, url.data(), url.size(), name.data(), name.size());
      } else {
        write_folder_start(out, node.depth, name.data(), name.size());
        open.push_back(i);
      }
      if (out->text.size() > max_html) return 0;
    }
    while (!open.empty()) {
      write_folder_end(out, nodes[open.back()].depth);
      open.pop_back();
    }
  }
  return 1;
}

bool is_json_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text from |at| to |end| is JSON whitespace only.
bool only_whitespace(const unsigned char* at, const unsigned char* end) {
  for (; at < end; ++at) {
    if (*at != ' ' && *at != '\t' && *at != '\r' && *at != '\n') return false;
  }
  return true;
}

}  // namespace

bool is_chromium_bookmarks(const unsigned char* bytes, size_t length) {
  size_t at = length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < length && is_json_blank(bytes[at])) ++at;
  if (at == length || bytes[at] != '{') return false;
  static const char kKey[] = "\"roots\"";
  const unsigned char* end = bytes + length;
  for (const unsigned char* p = bytes + at; p < end;) {
    const unsigned char* quote =
        static_cast<const unsigned char*>(memchr(p, '"', (size_t)(end - p)));
    if (quote == nullptr || (size_t)(end - quote) < sizeof kKey - 1) return false;
    p = quote + 1;
    if (memcmp(quote, kKey, sizeof kKey - 1) != 0) continue;
    const unsigned char* after = quote + sizeof kKey - 1;
    while (after < end && is_json_blank(*after)) ++after;
    if (after < end && *after == ':') return true;
  }
  return false;
}

ChromiumImport import_chromium_bookmarks(const unsigned char* bytes, size_t length,
                                         std::string* html, const ChromiumLimits& limits) {
  html->clear();
  if (!is_chromium_bookmarks(bytes, length)) return kNotChromiumBookmarks;
  if (length > limits.max_bytes) return kChromiumTooLarge;
  if (length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
    bytes += 3;
    length -= 3;
  }
  // Broken text is read as the browsers read it: each byte that is no
  // UTF-8, and each lone surrogate, one U+FFFD.
  std::string repaired;
  if (needs_utf8_repair(bytes, length)) {
    repaired = repair_utf8(bytes, length);
    bytes = (const unsigned char*)repaired.data();
    length = repaired.size();
  }
  BookmarksHandler handler(limits.max_depth);
  rapidjson::MemoryStream stream((const char*)bytes, length);
  rapidjson::Reader reader;
  // Iterative: the reader's own stack is on the heap and the handler bounds
  // the nesting. Numbers as text: any number JSON allows is accepted, however
  // large. The parse stops after the value; what follows is checked below,
  // since the reader would take a zero byte for the end of the text.
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
      rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;
  rapidjson::ParseResult result = reader.Parse<kFlags>(stream, handler);
  if (handler.too_deep()) return kChromiumTooDeep;
  if (result.IsError() || !only_whitespace(bytes + stream.Tell(), bytes + length) ||
      !handler.roots_seen()) {
    return kChromiumUnreadable;
  }
  std::string().swap(repaired);
  // No stream: the text is kept whole, held to its limit, for the caller.
  BookmarkWriter out;
  write_bookmark_header(&out, nullptr);
  int written = write_nodes(handler.nodes(), handler.pool(), limits.max_html, &out);
  write_bookmark_end(&out);
  if (!written || out.text.size() > limits.max_html) return kChromiumTooLarge;
  html->swap(out.text);
  return kChromiumImported;
}
