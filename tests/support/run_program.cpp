// Starting the native programs for the end-to-end and parity tests.
#include "run_program.h"

#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The length of the name of "NAME=value", "=" excluded.
size_t name_length(const std::string& entry) {
  size_t equals = entry.find('=');
  return equals == std::string::npos ? entry.size() : equals;
}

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
  env.insert(env.end(), replaced.begin(), replaced.end());
  return env;
}

}  // namespace

NativeRun run_native(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& dir, const std::vector<std::string>& env,
                     long kill_after_us) {
  NativeRun result = {-1, ""};
  // The messages go to a file outside |dir|, so that they are not among the
  // files the program wrote.
  const char* base = getenv("TMPDIR");
  std::string log =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuv-native-stderr-XXXXXX";
  int log_fd = mkstemp(&log[0]);
  if (log_fd < 0) {
    perror("mkstemp");
    return result;
  }

  std::vector<std::string> environment = environment_with(env);
  std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log_fd, 2);
  posix_spawn_file_actions_addclose(&actions, log_fd);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid;
  int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(log_fd);
  if (spawned != 0) {
    fprintf(stderr, "cannot start %s: %s\n", exe.c_str(), strerror(spawned));
    unlink(log.c_str());
    return result;
  }
  if (kill_after_us >= 0) {
    usleep((useconds_t)kill_after_us);
    kill(pid, SIGKILL);  // wherever it is; a program already done is a zombie to reap
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.output = read_file(log);
  unlink(log.c_str());
  return result;
}

std::string utf8_from_cp932(const std::string& cp932) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == (iconv_t)-1) return "<bad>";
  std::string out(cp932.size() * 3 + 1, '\0');
  char* in_at = const_cast<char*>(cp932.data());
  size_t in_left = cp932.size();
  char* out_at = &out[0];
  size_t out_left = out.size();
  size_t done = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (done == (size_t)-1) return "<bad>";
  out.resize(out.size() - out_left);
  return out;
}

std::string copy_program(const std::string& from, const std::string& to_folder) {
  fs::create_directories(to_folder);
  std::string copy = to_folder + "/" + fs::path(from).filename().string();
  fs::copy_file(from, copy, fs::copy_options::overwrite_existing);
  return copy;
}

std::map<std::string, std::string> folder_files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = entry.path().lexically_relative(dir).generic_string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
    } else {
      files[name] = read_file(entry.path().string());
    }
  }
  return files;
}
