// Tests of the import of Chromium Bookmarks files: which texts are taken for
// one, the folders and links written from them, the limits, and the real
// files of several browsers.
#include "chromium_bookmarks.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chromium_cases.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The array size of a literal counts its closing zero, so one is taken off while zero bytes
// written inside stay: for {"roots":{}} followed by \0, sizeof is 14 and the string holds 13
// bytes. It works on literals only; a pointer would give the size of the pointer.
#define BYTES(s) std::string(s, sizeof(s) - 1)

// Runs the importer with the default limits unless a case brings its own, so that the table tests
// need to name only the text and the output.
ChromiumImport import(const std::string& text, std::string* html,
                      const ChromiumLimits& limits = kChromiumLimits) {
  // Pointer and length go in separately, so a zero byte in |text| reaches the importer instead of
  // ending the text there; two of the refused cases depend on it.
  return import_chromium_bookmarks((const unsigned char*)text.data(), text.size(), html, limits);
}

// A root "bookmark_bar" named Bar that holds |children| (JSON).
std::string bar(const std::string& children) {
  // The members stand with "children" before "name", so the importer meets the links before it
  // knows the folder's name, yet has to write the name first. |children| is pasted in as it is:
  // callers put the commas between nodes, and an empty string gives an empty array.
  return "{\"roots\":{\"bookmark_bar\":{\"children\":[" + children +
         "],\"name\":\"Bar\",\"type\":\"folder\"}}}";
}

std::string link(const std::string& name, const std::string& url) {
  return "{\"name\":\"" + name + "\",\"type\":\"url\",\"url\":\"" + url + "\"}";
}

// The folder Bar at depth 1 holding |lines| (written at depth 2 and below).
std::string in_bar(const std::string& lines) {
  // Each depth indents by four blanks, so |lines| has to start at eight and bring its own CR LF.
  // Only the folder's own lines are added; the page header and the outer closing line come from
  // chromium_page().
  return "    <dt><h3>Bar</h3>\r\n    <dl><p>\r\n" + lines + "    </dl><p>\r\n";
}

// Each case compares the whole page, so a wrong indent, a missing CR LF or a misplaced closing
// line fails as surely as a lost link. A root whose children are missing or empty is left out,
// while an empty folder below a root is written; that is why a root holding just an empty folder
// appears.
TEST(ChromiumBookmarks, FoldersAndLinksKeepTheirOrderAndDepth) {
  static const struct {
    // Printed when a case fails; it also tells which rule the row is there for.
    const char* in;
    // Names and URLs are escaped by different rules. In a name each control character becomes one
    // blank, so \r\n gives two, and the HTML characters become entities. In a URL quotes, angle
    // brackets and control characters become %XX, while "&" and a "%" already there stay: "%41 %"
    // comes out unchanged.
    std::string json;
    std::string body;  // between the header and the closing line
  } cases[] = {
      {"one link", bar(link("A", "http://a/")),
       in_bar("        <dt><a href=\"http://a/\">A</a>\r\n")},
      {"nesting, as the browsers write it: children before name and type",
       bar("{\"children\":[{\"children\":[" + link("Deep", "http://d/") +
           "],\"name\":\"F2\",\"type\":\"folder\"}," + link("A", "http://a/") +
           "],\"name\":\"F1\",\"type\":\"folder\"}," + link("B", "http://b/")),
       in_bar("        <dt><h3>F1</h3>\r\n        <dl><p>\r\n"
              "            <dt><h3>F2</h3>\r\n            <dl><p>\r\n"
              "                <dt><a href=\"http://d/\">Deep</a>\r\n"
              "            </dl><p>\r\n"
              "            <dt><a href=\"http://a/\">A</a>\r\n"
              "        </dl><p>\r\n"
              "        <dt><a href=\"http://b/\">B</a>\r\n")},
      {"empty roots give nothing",
       "{\"roots\":{\"bookmark_bar\":{\"children\":[],\"name\":\"Bar\",\"type\":\"folder\"},"
       "\"other\":{\"children\":[],\"name\":\"Other\",\"type\":\"folder\"},"
       "\"synced\":{\"children\":[],\"name\":\"Mobile\",\"type\":\"folder\"}}}",
       ""},
      {"roots in their order: bookmark_bar, other, synced, then the rest as the file has them",
       "{\"roots\":{\"trash\":{\"children\":[" + link("T", "t") +
           "],\"name\":\"Trash\"},"
           "\"synced\":{\"children\":[" +
           link("S", "s") +
           "],\"name\":\"Mobile\"},"
           "\"custom\":{\"children\":[" +
           link("C", "c") +
           "],\"name\":\"Custom\"},"
           "\"other\":{\"children\":[" +
           link("O", "o") +
           "],\"name\":\"Other\"},"
           "\"bookmark_bar\":{\"children\":[" +
           link("B", "b") + "],\"name\":\"Bar\"}}}",
       in_bar("        <dt><a href=\"b\">B</a>\r\n") +
           "    <dt><h3>Other</h3>\r\n    <dl><p>\r\n        <dt><a href=\"o\">O</a>\r\n"
           "    </dl><p>\r\n"
           "    <dt><h3>Mobile</h3>\r\n    <dl><p>\r\n        <dt><a href=\"s\">S</a>\r\n"
           "    </dl><p>\r\n"
           "    <dt><h3>Trash</h3>\r\n    <dl><p>\r\n        <dt><a href=\"t\">T</a>\r\n"
           "    </dl><p>\r\n"
           "    <dt><h3>Custom</h3>\r\n    <dl><p>\r\n        <dt><a href=\"c\">C</a>\r\n"
           "    </dl><p>\r\n"},
      {"synced alone, a root without a name is named by its key, a string among the roots",
       "{\"roots\":{\"sync_transaction_version\":\"12\",\"synced\":{\"children\":[" +
           link("S", "s") + "],\"type\":\"folder\"},\"n\":1}}",
       "    <dt><h3>synced</h3>\r\n    <dl><p>\r\n        <dt><a href=\"s\">S</a>\r\n"
       "    </dl><p>\r\n"},
      {"unknown node types are passed over with what they hold",
       bar("{\"name\":\"sep\",\"type\":\"separator\"},{\"name\":\"none\"},"
           "{\"children\":[" +
           link("In", "i") + "],\"name\":\"U\",\"type\":\"URL\"}," + link("A", "a") +
           ",{\"name\":\"n\",\"type\":\"url\",\"url\":7}"),
       in_bar("        <dt><a href=\"a\">A</a>\r\n")},
      {"empty folders at every depth are written, as the export writes them",
       bar("{\"name\":\"NoChildren\",\"type\":\"folder\"},"
           "{\"children\":[],\"name\":\"Empty\",\"type\":\"folder\"},"
           "{\"children\":[{\"children\":[{\"children\":[],\"type\":\"folder\","
           "\"name\":\"E3\"}],\"type\":\"folder\",\"name\":\"E2\"}],\"name\":\"E1\","
           "\"type\":\"folder\"},"
           "{\"children\":[{\"type\":\"x\"}],\"name\":\"Unknown\",\"type\":\"folder\"}," +
           link("A", "a")),
       in_bar("        <dt><h3>NoChildren</h3>\r\n        <dl><p>\r\n        </dl><p>\r\n"
              "        <dt><h3>Empty</h3>\r\n        <dl><p>\r\n        </dl><p>\r\n"
              "        <dt><h3>E1</h3>\r\n        <dl><p>\r\n"
              "            <dt><h3>E2</h3>\r\n            <dl><p>\r\n"
              "                <dt><h3>E3</h3>\r\n                <dl><p>\r\n"
              "                </dl><p>\r\n            </dl><p>\r\n        </dl><p>\r\n"
              "        <dt><h3>Unknown</h3>\r\n        <dl><p>\r\n        </dl><p>\r\n"
              "        <dt><a href=\"a\">A</a>\r\n")},
      {"a root that holds only an empty folder is written",
       "{\"roots\":{\"other\":{\"children\":[{\"children\":[],\"name\":\"E\","
       "\"type\":\"folder\"}],\"name\":\"Other\"}}}",
       "    <dt><h3>Other</h3>\r\n    <dl><p>\r\n        <dt><h3>E</h3>\r\n"
       "        <dl><p>\r\n        </dl><p>\r\n    </dl><p>\r\n"},
      {"the five characters HTML gives meaning to, and names that already hold entities",
       bar(link("a&b<c>d\\\"e'f", "u") + "," + link("distcc&ltp &amp; &#39;", "v") + "," +
           "{\"children\":[],\"name\":\"Modify <eventID in URL)\",\"type\":\"folder\"}," +
           link("</a><dt><a href=\\\"http://bank/\\\">Your Bank", "w")),
       in_bar(
           "        <dt><a href=\"u\">a&amp;b&lt;c&gt;d&quot;e&#39;f</a>\r\n"
           "        <dt><a href=\"v\">distcc&amp;ltp &amp;amp; &amp;#39;</a>\r\n"
           "        <dt><h3>Modify &lt;eventID in URL)</h3>\r\n        <dl><p>\r\n"
           "        </dl><p>\r\n"
           "        <dt><a href=\"w\">&lt;/a&gt;&lt;dt&gt;&lt;a href=&quot;http://bank/&quot;&gt;"
           "Your Bank</a>\r\n")},
      {"a root without children",
       "{\"roots\":{\"bookmark_bar\":{\"name\":\"Bar\",\"type\":\"folder\"},"
       "\"other\":{\"children\":[" +
           link("O", "o") + "],\"name\":\"Other\"}}}",
       "    <dt><h3>Other</h3>\r\n    <dl><p>\r\n        <dt><a href=\"o\">O</a>\r\n"
       "    </dl><p>\r\n"},
      {"a link keeps nothing of children given to it, a folder nothing of a url",
       bar("{\"children\":[" + link("In", "i") +
           "],\"name\":\"L\",\"type\":\"url\",\"url\":\"l\"},"
           "{\"children\":[" +
           link("A", "a") + "],\"name\":\"F\",\"type\":\"folder\",\"url\":\"f\"}"),
       in_bar("        <dt><a href=\"l\">L</a>\r\n        <dt><h3>F</h3>\r\n"
              "        <dl><p>\r\n            <dt><a href=\"a\">A</a>\r\n"
              "        </dl><p>\r\n")},
      {"the first of a member counts",
       bar("{\"name\":\"first\",\"name\":\"second\",\"type\":\"url\",\"type\":\"folder\","
           "\"url\":\"u1\",\"url\":\"u2\",\"children\":[],\"children\":[" +
           link("X", "x") + "]}"),
       in_bar("        <dt><a href=\"u1\">first</a>\r\n")},
      {"names and URLs with escapes",
       bar(link("a\\\"b\\\\c\\/d\\u0041", "http://x/\\u0041") + "," +
           link("caf\\u00e9 \\ud83d\\ude00!", "e") + "," + link("\\u3042\\u8868", "j")),
       in_bar("        <dt><a href=\"http://x/A\">a&quot;b\\c/dA</a>\r\n"
              "        <dt><a href=\"e\">caf? ?"
              "?!</a>\r\n"
              "        <dt><a href=\"j\">\x82\xa0\x95\x5c</a>\r\n")},
      {"raw UTF-8: Japanese whose second byte is 0x5C, a character beyond 16 bits, one CP932 "
       "lacks",
       bar(link("\xe8\xa1\xa8\xe7\xa4\xba\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88",
                "http://x/\xe8\x83\xbd") +
           "," + link("\xf0\x9f\x98\x80\xed\x95\x9c", "k")),
       in_bar("        <dt><a href=\"http://x/\x94\x5c\">\x95\x5c\x8e\xa6\x83\x5c\x83\x74\x83\x67"
              "</a>\r\n        <dt><a href=\"k\">?"
              "?"
              "?</a>\r\n")},
      {"URLs with the bytes that would break the line, names with control characters",
       bar(link("a\\tb\\r\\nc\\u0000d\\u007f<e>", "http://x/?a=\\\"<b>\\\"&c=\\u0001\\t\\u007f") +
           "," + link("", "") + "," + link("%41", "%41 %")),
       in_bar("        <dt><a href=\"http://x/?a=%22%3Cb%3E%22&c=%01%09%7F\">a b  c d "
              "&lt;e&gt;</a>\r\n"
              "        <dt><a href=\"\"></a>\r\n"
              "        <dt><a href=\"%41 %\">%41</a>\r\n")},
      {"folder names with escapes and Japanese",
       bar("{\"children\":[" + link("A", "a") +
           "],\"name\":\"\\u8868 & <b>\\n\",\"type\":\"folder\"}"),
       in_bar("        <dt><h3>\x95\x5c &amp; &lt;b&gt; </h3>\r\n        <dl><p>\r\n"
              "            <dt><a href=\"a\">A</a>\r\n        </dl><p>\r\n")},
      {"a byte-order mark, CR LF and blanks around the value, other members of every kind",
       "\xef\xbb\xbf\r\n {\"checksum\": \"c\",\r\n \"roots\": {\"bookmark_bar\": {\"children\": "
       "[{\"date_added\": \"1\", \"id\": 1.5e300, \"meta_info\": {\"a\": [1, {\"name\": \"no\"}]},"
       " \"name\": \"A\", \"show_icon\": false, \"type\": \"url\", \"url\": \"a\","
       " \"visit_count\": -12345678901234567890}], \"name\": \"Bar\", \"type\": \"folder\"}},"
       "\r\n \"version\": 1, \"sync_metadata\": null}\r\n\t ",
       in_bar("        <dt><a href=\"a\">A</a>\r\n")},
      {"the smallest Bookmarks file", "{\"roots\":{}}", ""},
      {"roots inside the outer object count, a second roots does not",
       "{\"roots\":{},\"roots\":{\"bookmark_bar\":{\"children\":[" + link("A", "a") + "]}}}", ""},
  };
  // The cases share no state, and EXPECT rather than ASSERT lets the rest of the table run after a
  // failure.
  for (const auto& c : cases) {
    // The output starts out filled, so an importer that appended to it or left it alone, as it
    // might for empty roots, would not match the expected page.
    std::string html = "stale";
    EXPECT_EQ(kChromiumImported, import(c.json, &html)) << c.in;
    EXPECT_EQ(chromium_page(c.body), html) << c.in;
  }
}

// The two refusals differ in what the caller may do next: text that is no Bookmarks file can still
// be handled as something else, a broken Bookmarks file can't. The key "roots" decides, not the
// word: {"a":"roots"} is other text, while {"a":{"roots":{}}} is refused as unreadable. An array
// outside is other text even with "roots" in it.
TEST(ChromiumBookmarks, OtherTextIsNoBookmarksFileAndBrokenOnesAreRefused) {
  static const struct {
    const char* in;
    // A std::string, not a pointer, since some rows hold zero bytes and others are built at run
    // time, such as the 100000 brackets.
    std::string text;
    // The rows that import all have empty roots and put the odd bytes or numbers in a member
    // beside them, so a bad value there has to be read past without spoiling the result.
    ChromiumImport want;
  } cases[] = {
      {"empty", "", kNotChromiumBookmarks},
      {"blanks", " \r\n", kNotChromiumBookmarks},
      {"HTML", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<dl><p>\r\n", kNotChromiumBookmarks},
      {"single quotes", "{'roots':{}}", kNotChromiumBookmarks},
      {"no roots", "{\"checksum\":\"x\",\"version\":1}", kNotChromiumBookmarks},
      {"roots as a value only", "{\"a\":\"roots\"}", kNotChromiumBookmarks},
      {"an array outside", "[{\"roots\":{}}]", kNotChromiumBookmarks},
      {"a string", "\"roots\"", kNotChromiumBookmarks},
      {"a number", "12", kNotChromiumBookmarks},
      {"a byte-order mark twice", "\xef\xbb\xbf\xef\xbb\xbf{\"roots\":{}}", kNotChromiumBookmarks},
      {"an array nested deeper than the limit", std::string(100000, '['), kNotChromiumBookmarks},
      // An object that holds the key "roots" is a Bookmarks file: it is
      // imported or refused, never converted as text.
      {"not closed", "{\"roots\":{}", kChromiumUnreadable},
      {"a trailing comma", "{\"roots\":{},}", kChromiumUnreadable},
      {"a comment", "{\"roots\":{}} // x", kChromiumUnreadable},
      {"more after the value", "{\"roots\":{}} {}", kChromiumUnreadable},
      {"a zero byte after the value", BYTES("{\"roots\":{}}\0"), kChromiumUnreadable},
      {"a zero byte inside", BYTES("{\"roots\":{}\0}"), kChromiumUnreadable},
      {"roots is an array", "{\"roots\":[]}", kChromiumUnreadable},
      {"roots is a string", "{\"roots\":\"x\"}", kChromiumUnreadable},
      {"roots deeper down", "{\"a\":{\"roots\":{}}}", kChromiumUnreadable},
      {"a root that is an array", "{\"roots\":{\"bookmark_bar\":[]}}", kChromiumUnreadable},
      {"children an object", "{\"roots\":{\"other\":{\"children\":{}}}}", kChromiumUnreadable},
      {"children a number", "{\"roots\":{\"other\":{\"children\":1}}}", kChromiumUnreadable},
      {"a child that is a string", "{\"roots\":{\"other\":{\"children\":[\"x\"]}}}",
       kChromiumUnreadable},
      {"a child that is an array", "{\"roots\":{\"other\":{\"children\":[[]]}}}",
       kChromiumUnreadable},
      {"a control character unescaped", "{\"roots\":{},\"x\":\"a\tb\"}", kChromiumUnreadable},
      // Broken text is read as the browsers read it.
      {"invalid UTF-8 in a string", "{\"roots\":{},\"x\":\"\xff\"}", kChromiumImported},
      {"a lone surrogate escape", "{\"roots\":{},\"x\":\"\\ud800\"}", kChromiumImported},
      {"Shift-JIS text", "{\"roots\":{},\"x\":\"\x82\xa0\"}", kChromiumImported},
      {"a number beyond a double", "{\"roots\":{},\"id\":1e400}", kChromiumImported},
      {"an integer of 400 digits", "{\"roots\":{},\"id\":" + std::string(400, '9') + "}",
       kChromiumImported},
  };
  for (const auto& c : cases) {
    std::string html = "stale";
    EXPECT_EQ(c.want, import(c.text, &html)) << c.in;
    // Every imported row has empty roots and so gives the page with an empty body. Each refusal
    // has to clear the output: "stale" must not survive it.
    EXPECT_EQ(c.want == kChromiumImported ? chromium_page("") : "", html) << c.in;
  }
}

std::string repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// {"roots":{"r":{"x": and |levels| arrays: the nesting is 3 + |levels|.
std::string nested(size_t levels, bool closed) {
  // Three objects are open before the first array, so nested(197, true) reaches depth 200, the
  // deepest that is imported, and nested(198, true) reaches 201.
  std::string text = "{\"roots\":{\"r\":{\"x\":" + std::string(levels, '[');
  // Closes the arrays first, then the three objects. Left open, the text ends on its last "[",
  // which shows that the depth is refused before the missing end is noticed.
  if (closed) text += std::string(levels, ']') + "}}}";
  return text;
}

TEST(ChromiumBookmarks, LimitsRefuseWhatIsTooDeepOrTooLarge) {
  // The first number bounds the source text and the last the page written. {"roots":{}} is 12
  // bytes, so 88 blanks bring it to exactly 100 and 89 to 101.
  const ChromiumLimits small = {100, 10, 1000};
  std::string one;
  // ASSERT, because the next limit is computed from this page's size and would mean nothing if the
  // import had failed.
  ASSERT_EQ(kChromiumImported, import(bar(link("A", "a")), &one));
  // The page in |one| has a URL of one byte. A URL of 10 bytes adds nine and just fits; one of 11
  // adds ten and is one too many. The source limit is raised to 1000 because even the source for
  // |one| is 106 bytes, more than |small| allows.
  const ChromiumLimits html_limit = {1000, 10, one.size() + 9};
  const struct {
    const char* in;
    std::string text;
    ChromiumLimits limits;
    // Some rows break two rules at once and fix which answer wins: too large comes before
    // unreadable, but text without the key "roots" is no Bookmarks file however long it is.
    ChromiumImport want;
  } cases[] = {
      {"nesting at the limit", nested(197, true), kChromiumLimits, kChromiumImported},
      {"nesting one beyond the limit", nested(198, true), kChromiumLimits, kChromiumTooDeep},
      {"100000 levels, never closed", nested(100000, false), kChromiumLimits, kChromiumTooDeep},
      {"100000 objects", "{\"roots\":" + repeat("{\"a\":", 100000), kChromiumLimits,
       kChromiumTooDeep},
      {"at the size limit", "{\"roots\":{}}" + std::string(100 - 12, ' '), small,
       kChromiumImported},
      {"one byte beyond the size limit", "{\"roots\":{}}" + std::string(100 - 11, ' '), small,
       kChromiumTooLarge},
      {"beyond the size limit, refused before it is read", "{\"roots\":[]}" + std::string(200, ' '),
       small, kChromiumTooLarge},
      {"beyond the size limit and invalid", "{\"roots\":{}" + std::string(200, ' '), small,
       kChromiumTooLarge},
      {"beyond the size limit and no Bookmarks file", "{\"root\":{}}" + std::string(200, ' '),
       small, kNotChromiumBookmarks},
      // One byte more of URL is one byte more of bookmark.html.
      {"bookmark.html at its limit", bar(link("A", std::string(10, 'a'))), html_limit,
       kChromiumImported},
      {"bookmark.html one byte beyond its limit", bar(link("A", std::string(11, 'a'))), html_limit,
       kChromiumTooLarge},
  };
  for (const auto& c : cases) {
    std::string html = "stale";
    EXPECT_EQ(c.want, import(c.text, &html, c.limits)) << c.in;
    if (c.want == kChromiumImported) {
      EXPECT_LE(html.size(), c.limits.max_html) << c.in;
      // The closing line is 10 bytes long, so its last occurrence has to start 10 bytes before the
      // end: a page at the limit is complete, not cut to fit.
      EXPECT_EQ(html.size() - 10, html.rfind("</dl><p>\r\n")) << c.in;
    } else {
      // A page that outgrows its limit halfway leaves nothing behind, not the part written so far.
      EXPECT_EQ("", html) << c.in;
    }
  }
}

// --- Real files ----------------------------------------------------------------

TEST(ChromiumRealFiles, EveryLinkAndEveryFolderIsWritten) {
  const fs::path folder = fs::path(NUV_REALDATA_DIR) / "chromium";
  // The real files may be absent; the test is then reported as skipped and not as passed.
  if (!fs::is_directory(folder)) {
    GTEST_SKIP() << "needs the real Bookmarks files in " << folder.string();
  }
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string text = read_file(entry.path().string());
    const std::string name = entry.path().filename().string();
    ChromiumCounts want;
    // The expected numbers are counted from the JSON text, not from the page, so a node lost in
    // the import shows up as a difference.
    ASSERT_TRUE(count_chromium_bookmarks(text, &want)) << name;

    std::string html;
    ASSERT_EQ(kChromiumImported, import(text, &html)) << name;
    // Without this, a file with no links would satisfy the next comparison with 0 on both sides.
    EXPECT_GT(want.links, 0) << name;
    // Counting the tags as text works because "<" in a name is written as &lt; and in a URL as
    // %3C, so bookmark data can't add a match.
    EXPECT_EQ(want.links, count_occurrences(html, "<dt><a href=\"")) << name;
    EXPECT_EQ(want.folders, count_occurrences(html, "<dt><h3>")) << name;
    // Every folder closes its own list and the page closes the outer one: 3 folders give 4 closing
    // lines.
    EXPECT_EQ(want.folders + 1, count_occurrences(html, "</dl><p>\r\n")) << name;
    ++files;
  }
  // An existing but empty folder would run no check at all, so it fails here.
  EXPECT_GT(files, 0);
}

}  // namespace
