// What a job of a tool ends with for the user: a message and the path it
// names. The jobs fill it; only the drivers show it.
#ifndef NUV_COMMON_FAILURE_H
#define NUV_COMMON_FAILURE_H

#include <string>

// The message (Shift-JIS) of a job, with one "%s" where |path| (UTF-8)
// stands, or none, |path| then unused. A compile step fills one when it
// fails; the Favorites export and the conversion fill one in every case,
// their success included. The driver passes both to report.
struct StepFailure {
  const char* format;
  std::string path;
};

// Fills |failure| with |format| and |path| (the whole path, however long):
// 0, the result of a failed job.
int fail_step(StepFailure* failure, const char* format, const char* path);

#endif  // NUV_COMMON_FAILURE_H
