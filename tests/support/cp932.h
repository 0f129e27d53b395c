// Code page 932 and UTF-8 by glibc's iconv, as the tests' own reference of
// what the tools and Windows should give.
#ifndef NUV_TESTS_SUPPORT_CP932_H
#define NUV_TESTS_SUPPORT_CP932_H

#include <string>

// The marker either conversion gives when iconv fails or the input ends
// inside a character: a text no program writes, so it never matches one.
extern const char kIconvFailed[];

// |cp932| in UTF-8, or kIconvFailed.
std::string utf8_from_cp932(const std::string& cp932);

// |utf8| in CP932, or kIconvFailed (a character CP932 lacks included).
std::string cp932_from_utf8(const std::string& utf8);

#endif  // NUV_TESTS_SUPPORT_CP932_H
