// Starts programs for the tests: the native programs in a folder of their
// own, and the processes of the Wine harness.
#ifndef NUV_TESTS_SUPPORT_RUN_PROGRAM_H
#define NUV_TESTS_SUPPORT_RUN_PROGRAM_H

#include <sys/types.h>

#include <string>
#include <vector>

// Starts |args| (args[0] a path, or a name looked up in PATH) in the folder
// |dir| (empty: ours), with our environment except that each "NAME=value" of
// |env| replaces NAME (or adds it) and each bare "NAME" removes it. stdin is
// /dev/null; stdout goes to the descriptor |out| and stderr to |err| (-1:
// /dev/null). Returns its pid, or -1 when it could not start.
pid_t start_program(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& dir, int out, int err);

// Waits for |pid| of start_program: its exit code, or -1 when it did not
// start or was killed.
int wait_program(pid_t pid);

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

// Copies the file |from| to |to_folder| (created if needed), keeping its
// name and mode; returns the copy's path.
std::string copy_program(const std::string& from, const std::string& to_folder);

#endif  // NUV_TESTS_SUPPORT_RUN_PROGRAM_H
