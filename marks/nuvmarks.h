// The driver of nuvmarks: the output path beside the program and the choice
// between the Favorites export and the UTF-8 conversion.
#ifndef NUV_MARKS_NUVMARKS_H
#define NUV_MARKS_NUVMARKS_H

#include <stddef.h>

// The whole run of nuvmarks for |command_text| (UTF-8), ending in exactly one
// report. Empty text exports the Favorites; any other text is the path of the
// UTF-8 file to convert (see argument_bounds). Both write bookmark.html in
// the program's directory; when that directory cannot be had, nothing is
// written and the report names the bare file. Returns 0 after a success
// (the information icon), 1 after a failure (the warning icon).
int run_nuvmarks(const char* command_text);

// The argument in a non-empty |command_text|: |*length| bytes from the
// returned pointer. Text that begins with a double quote loses that quote,
// then its trailing blanks, then its last character if that is a double
// quote ("\"" alone gives empty text); any other text is taken whole.
const char* argument_bounds(const char* command_text, size_t* length);

#endif  // NUV_MARKS_NUVMARKS_H
