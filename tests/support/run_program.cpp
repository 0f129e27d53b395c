// Starting programs for the native, parity and Wine tests.
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

// Starts child processes with posix_spawnp and collects their exit codes. run_native joins the
// steps: it creates a log file, passes its descriptor to start_program as stderr, reaps the child
// with wait_program, and only then reads and removes the log. Each pid that start_program returns
// needs one wait_program call, or the finished child stays a zombie. A failed start travels as pid
// -1.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The length of the name of "NAME=value", "=" excluded.
size_t name_length(const std::string& entry) {
  size_t equals = entry.find('=');
  return equals == std::string::npos ? entry.size() : equals;
}

// Names are compared whole: a replacement "PATH=x" drops "PATH=/bin" but keeps "PATHEXT=y".
// Inherited entries are dropped before the replacements are appended, so an old value cannot
// shadow the new one.
std::vector<std::string> environment_with(const std::vector<std::string>& replaced) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string current = *entry;
    bool keep = true;
    for (const std::string& replacement : replaced) {
      size_t length = name_length(replacement);
      if (name_length(current) == length &&
          current.compare(0, length, replacement, 0, length) == 0) {
        keep = false;
      }
    }
    if (keep) env.push_back(current);
  }
  for (const std::string& replacement : replaced) {
    // A bare "NAME" did its work in the loop above and adds nothing, while "NAME=" still sets an
    // empty value.
    if (replacement.find('=') != std::string::npos) env.push_back(replacement);
  }
  return env;
}

}  // namespace

pid_t start_program(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& dir, int out, int err) {
  std::vector<std::string> environment = environment_with(env);
  // argv and envp only borrow the strings' buffers, so args and environment must stay unchanged
  // until the spawn returns. Both arrays end in a null pointer, which exec needs to find their
  // end.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (err >= 0) {
    posix_spawn_file_actions_adddup2(&actions, err, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // The actions run in the child in the order added, so the originals are closed only after they
  // were duplicated. Descriptors up to 2 stay open as the standard streams, and one shared by
  // stdout and stderr is closed once.
  if (out > 2) posix_spawn_file_actions_addclose(&actions, out);
  if (err > 2 && err != out) posix_spawn_file_actions_addclose(&actions, err);
  // Only the child changes folder. A relative args[0] containing a slash is therefore resolved
  // from dir.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, hence strerror(spawned) and not errno.
  if (spawned != 0) {
    fprintf(stderr, "cannot start %s: %s\n", argv[0], strerror(spawned));
    return -1;
  }
  return pid;
}

int wait_program(pid_t pid) {
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

NativeRun run_native(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& dir, const std::vector<std::string>& env,
                     long kill_after_us) {
  NativeRun result = {-1, ""};
  // The messages go to a file outside |dir|, so that they are not among the
  // files the program wrote.
  const char* base = getenv("TMPDIR");
  std::string log =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuv-native-stderr-XXXXXX";
  // mkstemp writes the chosen name over the X's in log, which the later read and unlink rely on.
  int log_fd = mkstemp(&log[0]);
  if (log_fd < 0) {
    perror("mkstemp");
    return result;
  }

  std::vector<std::string> argv = {exe};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = start_program(argv, env, dir, -1, log_fd);
  close(log_fd);
  if (pid < 0) {
    unlink(log.c_str());
    return result;
  }
  if (kill_after_us >= 0) {
    usleep((useconds_t)kill_after_us);
    // The child has not been waited for yet, so its pid cannot have passed to another process.
    kill(pid, SIGKILL);  // wherever it is; a program already done is a zombie to reap
  }
  result.exit_code = wait_program(pid);
  result.output = read_file(log);
  unlink(log.c_str());
  return result;
}

std::string copy_program(const std::string& from, const std::string& to_folder) {
  fs::create_directories(to_folder);
  std::string copy = to_folder + "/" + fs::path(from).filename().string();
  // Without overwrite_existing a second copy into the same folder would throw.
  fs::copy_file(from, copy, fs::copy_options::overwrite_existing);
  return copy;
}
