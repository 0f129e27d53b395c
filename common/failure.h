// What a job of a tool ends with for the user: a message and the path it
// names. The jobs fill it; only the drivers show it.
#ifndef NUV_COMMON_FAILURE_H
#define NUV_COMMON_FAILURE_H

#include <string>

// The message (Shift-JIS) of a job, with one "%s" where |path| (UTF-8)
// stands, or none, |path| then unused. A compile step fills one when it
// fails; the Favorites export and the conversion fill one in every case,
// their success included. The driver passes both to report. |system_error|
// is the system's code for why a file could not be opened, written, flushed,
// renamed or listed (last_system_error), or 0 when the system named no
// cause; the box then ends with the system's own text for it.
struct StepFailure {
  const char* format;
  std::string path;
  int system_error = 0;
};

// Fills |failure| with |format|, |path| (the whole path, however long) and
// |system_error|: 0, the result of a failed job. A failed platform call
// passes last_system_error() right after it failed.
int fail_step(StepFailure* failure, const char* format, const char* path, int system_error = 0);

#endif  // NUV_COMMON_FAILURE_H
