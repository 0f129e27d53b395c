// The outcome a job hands to its driver.
#include "failure.h"

int fail_step(StepFailure* failure, const char* format, const char* path) {
  failure->format = format;
  failure->path = path;
  return 0;
}
