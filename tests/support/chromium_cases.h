// Bookmarks files and the bookmark.html each must give, shared by the
// end-to-end tests of the native nuvmarks and of nuvmarks.exe under Wine, so
// that both programs are held to the same bytes; and the count of what a
// real Bookmarks file holds.
#ifndef NUV_TESTS_SUPPORT_CHROMIUM_CASES_H
#define NUV_TESTS_SUPPORT_CHROMIUM_CASES_H

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "bookmark_header.h"
#include "messages.h"

// The seven header lines, |body|, the closing line.
inline std::string chromium_page(const std::string& body) {
  return bookmark_header() + body + kBookmarkClosing;
}

struct ChromiumCase {
  const char* in;     // what the row shows
  std::string bytes;  // the Bookmarks file
  std::string want;   // bookmark.html afterwards, CP932
  // Null, or the refusal's message (its "%s" the source's path): |want| is
  // then the old file.
  const char* refused;
};

// Characters with one CP932 form on both platforms only: where CP932 lacks a
// character Wine writes a look-alike and the native build "?", except for
// those below, which both write as "?".
inline std::vector<ChromiumCase> chromium_cases() {
  // As the browsers write it: a byte-order mark (Edge), CR LF (Edge on
  // Windows), three spaces a level, children before name and type.
  const std::string profile =
      "\xef\xbb\xbf{\r\n   \"checksum\": \"0f\",\r\n   \"roots\": {\r\n"
      "      \"bookmark_bar\": {\r\n         \"children\": [ {\r\n"
      "            \"children\": [ {\r\n"
      "               \"date_added\": \"13300000000000000\",\r\n"
      "               \"id\": \"7\",\r\n"
      // 表示 ソ: both end in the byte 0x5C in CP932
      "               \"name\": \"\xe8\xa1\xa8\xe7\xa4\xba \\u30bd\",\r\n"
      "               \"type\": \"url\",\r\n"
      "               \"url\": \"https://example.com/?q=\\\"a\\\"&b=<c>&t=\\t\"\r\n"
      "            }, {\r\n"
      "               \"children\": [  ],\r\n"
      "               \"name\": \"empty\",\r\n"
      "               \"type\": \"folder\"\r\n"
      "            } ],\r\n"
      "            \"name\": \"\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\",\r\n"
      "            \"type\": \"folder\"\r\n"
      "         }, {\r\n"
      "            \"name\": \"sep\",\r\n"
      "            \"type\": \"separator\"\r\n"
      "         }, {\r\n"
      "            \"name\": \"a\\\\b \\\"c\\\" \\ud83d\\ude00 \xed\x95\x9c\",\r\n"
      "            \"type\": \"url\",\r\n"
      "            \"url\": \"http://example.com/\xe8\x83\xbd\"\r\n"
      "         } ],\r\n"
      "         \"name\": \"Bar\",\r\n         \"type\": \"folder\"\r\n      },\r\n"
      "      \"other\": {\r\n         \"children\": [  ],\r\n"
      "         \"name\": \"Other\",\r\n         \"type\": \"folder\"\r\n      },\r\n"
      "      \"synced\": {\r\n         \"children\": [ {\r\n"
      "            \"name\": \"m\",\r\n            \"type\": \"url\",\r\n"
      "            \"url\": \"data:text/plain,\\u0001\\u007f\"\r\n"
      "         } ],\r\n"
      "         \"name\": \"\xe3\x83\xa2\xe3\x83\x90\xe3\x82\xa4\xe3\x83\xab\",\r\n"
      "         \"type\": \"folder\"\r\n      }\r\n   },\r\n   \"version\": 1\r\n}\r\n";
  const std::string profile_body =
      "    <dt><h3>Bar</h3>\r\n    <dl><p>\r\n"
      "        <dt><h3>\x83t\x83H\x83\x8b\x83_</h3>\r\n        <dl><p>\r\n"
      "            <dt><a href=\"https://example.com/?q=%22a%22&b=%3Cc%3E&t=%09\">"
      "\x95\x5c\x8e\xa6 \x83\x5c</a>\r\n"
      "            <dt><h3>empty</h3>\r\n            <dl><p>\r\n            </dl><p>\r\n"
      "        </dl><p>\r\n"
      "        <dt><a href=\"http://example.com/\x94\x5c\">a\\b &quot;c&quot; ?"
      "? ?</a>\r\n"
      "    </dl><p>\r\n"
      "    <dt><h3>\x83\x82\x83o\x83\x43\x83\x8b</h3>\r\n    <dl><p>\r\n"
      "        <dt><a href=\"data:text/plain,%01%7F\">m</a>\r\n"
      "    </dl><p>\r\n";
  // Folders in folders, each of a shape the import reads, far beyond the
  // nesting limit.
  std::string deep = "{\"roots\":{\"bookmark_bar\":{\"children\":[";
  for (int i = 0; i < 100000; ++i) deep += "{\"type\":\"folder\",\"children\":[";
  for (int i = 0; i < 100000; ++i) deep += "]}";
  deep += "]}}}";
  return {
      {"a profile's Bookmarks file", profile, chromium_page(profile_body), nullptr},
      {"the smallest Bookmarks file", "{\"roots\":{}}", chromium_page(""), nullptr},
      // The eight JIS variants, ハ U+309A written and escaped, and U+2013,
      // which stays "?".
      {"JIS variants and a decomposed kana",
       "{\"roots\":{\"bookmark_bar\":{\"children\":[{\"name\":"
       "\"\xe3\x80\x9c\xe2\x80\x94\xe2\x80\x96"
       "\xe2\x88\x92\xc2\xa2\xc2\xa3\xc2\xac\xc2\xa6 \xe3\x83\x8f\xe3\x82\x9a \\u30cf\\u309a "
       "\xe2\x80\x93\","
       "\"type\":\"url\",\"url\":\"http://example.com/\xe3\x80\x9c\"}],\"name\":\"Bar\","
       "\"type\":\"folder\"}}}",
       chromium_page(
           "    <dt><h3>Bar</h3>\r\n    <dl><p>\r\n"
           "        <dt><a href=\"http://example.com/\x81\x60\">\x81\x60\x81\x5c\x81\x61\x81\x7c"
           "\x81\x91\x81\x92\x81\xca\xfa\x55 \x83\x70 \x83\x70 ?</a>\r\n"
           "    </dl><p>\r\n"),
       nullptr},
      {"invalid JSON is refused", "{\"roots\":{\"a\":\"\xe8\xa1\xa8\"}", "old", kMsgNotBookmarks},
      {"roots not an object is refused", "{\"name\":\"\xe3\x82\xbd\",\"roots\":[]}", "old",
       kMsgNotBookmarks},
      {"JSON without roots converts as text", "{\"name\":\"\xe3\x82\xbd\",\"root\":[]}",
       "{\"name\":\"\x83\x5c\",\"root\":[]}", nullptr},
      {"100000 levels deep", deep, "old", kMsgBookmarksTooDeep},
  };
}

// What a Bookmarks file holds, counted over rapidjson's document tree: the
// nodes of type url with a url, every node of type folder, and the roots
// that hold one of them.
struct ChromiumCounts {
  int links = 0;
  int folders = 0;
};

// Counts |node| and what is below it; true when it is a link or a folder.
inline bool count_chromium_node(const rapidjson::Value& node, bool root, ChromiumCounts* counts) {
  if (!node.IsObject()) return false;
  auto type = node.FindMember("type");
  std::string type_text =
      type != node.MemberEnd() && type->value.IsString() ? type->value.GetString() : "";
  if (!root && type_text == "url") {
    auto url = node.FindMember("url");
    if (url == node.MemberEnd() || !url->value.IsString()) return false;
    ++counts->links;
    return true;
  }
  if (!root && type_text != "folder") return false;
  bool holds = false;
  auto children = node.FindMember("children");
  if (children != node.MemberEnd() && children->value.IsArray()) {
    for (const auto& child : children->value.GetArray()) {
      holds = count_chromium_node(child, false, counts) || holds;
    }
  }
  if (holds || !root) ++counts->folders;
  return holds || !root;
}

// The counts of the Bookmarks file |text|; false when it does not parse.
inline bool count_chromium_bookmarks(const std::string& text, ChromiumCounts* counts) {
  size_t skip = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
  rapidjson::Document document;
  document.Parse(text.data() + skip, text.size() - skip);
  if (document.HasParseError() || !document.IsObject()) return false;
  auto roots = document.FindMember("roots");
  if (roots == document.MemberEnd() || !roots->value.IsObject()) return false;
  for (const auto& root : roots->value.GetObject()) count_chromium_node(root.value, true, counts);
  return true;
}

// How many times |part| stands in |text|.
inline int count_occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

#endif  // NUV_TESTS_SUPPORT_CHROMIUM_CASES_H
