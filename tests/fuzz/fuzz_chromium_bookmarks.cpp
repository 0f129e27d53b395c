// Fuzzes the import of Chromium Bookmarks files: any bytes give either no
// Bookmarks file, a refusal, or a whole bookmark.html whose lines are
// balanced and unbroken; and the conversion mode ends in one outcome for them.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "bookmark_file.h"
#include "chromium_bookmarks.h"
#include "fuzz_support.h"
#include "messages.h"
#include "utf8_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

static int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Checks a bookmark.html from the import against the rules of the format.
static void check_html(const std::string& html, const ChromiumLimits& limits) {
  BookmarkWriter opening;
  write_bookmark_header(&opening, nullptr);
  const std::string& header = opening.text;
  fuzz_check(html.size() <= limits.max_html, "bookmark.html stays within its limit");
  fuzz_check(html.compare(0, header.size(), header) == 0, "bookmark.html opens with the header");
  fuzz_check(
      html.size() >= header.size() + 10 && html.compare(html.size() - 10, 10, "</dl><p>\r\n") == 0,
      "bookmark.html ends with the closing line");
  // Every line ends in CR LF, and no other byte below 0x20 is written: URLs
  // are percent-encoded and names lose their control characters.
  for (size_t i = 0; i < html.size(); ++i) {
    unsigned char c = (unsigned char)html[i];
    if (c == '\r') {
      fuzz_check(i + 1 < html.size() && html[i + 1] == '\n', "CR only before LF");
    } else if (c == '\n') {
      fuzz_check(i > 0 && html[i - 1] == '\r', "LF only after CR");
    } else {
      fuzz_check(c >= 0x20 && c != 0x7F, "no control bytes inside a line");
    }
  }
  // Each folder opens and closes its list; the header's list is the outermost.
  int opened = count(html, "<dl><p>\r\n") - count(html, "</dl><p>\r\n");
  fuzz_check(opened == 0, "every list that opens is closed");
  fuzz_check(count(html, "<dt><h3>") + 1 == count(html, "</dl><p>\r\n"),
             "one list for each folder");
  for (size_t at = html.find("<dt><a href=\""); at != std::string::npos;
       at = html.find("<dt><a href=\"", at + 1)) {
    size_t end = html.find("\">", at + 13);
    size_t line_end = html.find("\r\n", at);
    fuzz_check(end != std::string::npos && end < line_end, "a link's URL ends in its line");
    std::string url = html.substr(at + 13, end - at - 13);
    fuzz_check(url.find_first_of("\"<>") == std::string::npos, "a URL holds no markup byte");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string html;
  ChromiumImport import = import_chromium_bookmarks(data, size, &html);
  if (import == kChromiumImported) {
    check_html(html, kChromiumLimits);
  } else {
    fuzz_check(html.empty(), "nothing is written without an import");
  }

  // Tight limits on nesting and output: what they import is what the default
  // ones import; what the default ones refuse they refuse.
  const ChromiumLimits tight = {size, 8, 4096};
  std::string tight_html;
  ChromiumImport tight_import = import_chromium_bookmarks(data, size, &tight_html, tight);
  if (tight_import == kChromiumImported) {
    fuzz_check(import == kChromiumImported && tight_html == html,
               "tight limits import what the default ones import");
    check_html(tight_html, tight);
  } else {
    fuzz_check(tight_html.empty(), "nothing is written without an import");
    fuzz_check((tight_import == kNotChromiumBookmarks) == (import == kNotChromiumBookmarks),
               "the limits do not change what is a Bookmarks file");
    if (import == kChromiumImported) {
      fuzz_check(tight_import == kChromiumTooLarge || tight_import == kChromiumTooDeep,
                 "a Bookmarks file beyond limits is refused for them");
    }
  }
  // A size limit below the text's: a Bookmarks file is still told from other
  // text, and refused.
  if (size >= 8) {
    const ChromiumLimits small = {size / 2, kChromiumLimits.max_depth, kChromiumLimits.max_html};
    std::string small_html;
    ChromiumImport small_import = import_chromium_bookmarks(data, size, &small_html, small);
    fuzz_check(small_html.empty(), "a text beyond the size limit writes nothing");
    fuzz_check(small_import ==
                   (import == kNotChromiumBookmarks ? kNotChromiumBookmarks : kChromiumTooLarge),
               "a text beyond the size limit is recognised alike and refused");
  }

  // The conversion mode ends in one outcome and writes what the import
  // gave when it imported.
  put_file("Bookmarks", data, size);
  remove("bookmark.html");
  StepFailure outcome = {nullptr, ""};
  MarksSummary summary;
  int written = convert_utf8_file("Bookmarks", "bookmark.html", &outcome, &summary);
  fuzz_check(outcome.format != nullptr, "the conversion gives its outcome");
  fuzz_check(written == (outcome.format == kMsgConverted ? 1 : 0),
             "the conversion answers 1 exactly with its success message");
  if (import == kChromiumImported) {
    fuzz_check(get_file("bookmark.html") == html, "the import's text is written");
  } else if (import != kNotChromiumBookmarks) {
    fuzz_check(get_file("bookmark.html").empty(), "a refused file writes nothing");
    fuzz_check(outcome.format != kMsgConverted, "a refused file is no success");
  }
  return 0;
}
