// The lines that open and close every bookmark.html nuvmarks writes, CP932.
#ifndef NUV_TESTS_SUPPORT_BOOKMARK_HEADER_H
#define NUV_TESTS_SUPPORT_BOOKMARK_HEADER_H

#include <string>

#include "messages.h"

// The seven header lines, each ending in CR LF.
inline std::string bookmark_header() {
  return std::string("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n") + kBookmarkComment + "\r\n" +
         kBookmarkNotice + "\r\n" + kBookmarkNoEdit + "\r\n" + kBookmarkTitle + "\r\n" +
         kBookmarkHeading + "\r\n<dl><p>\r\n";
}

// The closing line.
const char kBookmarkClosing[] = "</dl><p>\r\n";

#endif  // NUV_TESTS_SUPPORT_BOOKMARK_HEADER_H
