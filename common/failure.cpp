// The outcome a job hands to its driver.
#include "failure.h"

int fail_step(StepFailure* failure, const char* format, const char* path, int system_error) {
  failure->format = format;
  failure->path = path;
  failure->system_error = system_error;
  return 0;
}
