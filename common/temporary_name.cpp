// The temporary names of outputs replaced whole, made and recognised.
#include "temporary_name.h"

#include <stdio.h>
#include <string.h>

std::string temporary_name(const char* path, unsigned long process, unsigned n) {
  char suffix[48];
  snprintf(suffix, sizeof suffix, ".%lu-%u.tmp", process, n);
  return std::string(path) + suffix;
}

// Reads the decimal number at |*at| (no sign, no leading zero, at most
// |max|) and moves |*at| past it: 1, or 0.
static int read_number(const char** at, unsigned long max, unsigned long* value) {
  const char* digit = *at;
  if (*digit < '1' || *digit > '9') return 0;
  unsigned long number = 0;
  for (; *digit >= '0' && *digit <= '9'; ++digit) {
    unsigned long d = (unsigned long)(*digit - '0');
    if (number > (max - d) / 10) return 0;  // past |max|, which also keeps it from wrapping
    number = number * 10 + d;
  }
  *value = number;
  *at = digit;
  return 1;
}

int temporary_of(const char* name, const char* output, size_t output_length,
                 unsigned long max_process, unsigned long* process) {
  if (strncmp(name, output, output_length) != 0 || name[output_length] != '.') return 0;
  const char* at = name + output_length + 1;
  unsigned long pid, count;
  if (!read_number(&at, max_process, &pid) || *at++ != '-') return 0;
  if (!read_number(&at, 0xffffffffUL, &count) || strcmp(at, ".tmp") != 0) return 0;
  *process = pid;
  return 1;
}
