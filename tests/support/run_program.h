// Runs the native programs (nuvprep, nuvmarks) in a folder of their own and
// gives back their exit code and what they wrote to stderr.
#ifndef NUV_TESTS_SUPPORT_RUN_PROGRAM_H
#define NUV_TESTS_SUPPORT_RUN_PROGRAM_H

#include <map>
#include <string>
#include <vector>

// What one run of a native program gave.
struct NativeRun {
  int exit_code;       // the program's, or -1 when it could not start or was killed
  std::string output;  // everything it wrote to stderr: its messages, as "caption: text" lines
};

// Runs |exe| with |args| in the folder |dir| and waits for it. The
// environment is ours, except that each "NAME=value" of |env| replaces NAME
// (or adds it). stdin is /dev/null; stdout is dropped. With |kill_after_us|
// of 0 or more the program is killed (SIGKILL) that many microseconds after
// its start, wherever it is.
NativeRun run_native(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& dir, const std::vector<std::string>& env,
                     long kill_after_us = -1);

// |cp932| converted to UTF-8 (iconv); a byte sequence CP932 lacks becomes
// "<bad>", so that it can never match a program's output.
std::string utf8_from_cp932(const std::string& cp932);

// Every file below |dir|, by its path relative to |dir| ("nuvconfs/a.conf"),
// with its bytes; a folder appears as its path and "/" with the empty string.
std::map<std::string, std::string> folder_files(const std::string& dir);

// Copies the file |from| to |to_folder| (created if needed), keeping its
// name and mode; returns the copy's path.
std::string copy_program(const std::string& from, const std::string& to_folder);

#endif  // NUV_TESTS_SUPPORT_RUN_PROGRAM_H
