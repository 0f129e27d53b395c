// Killed and concurrent runs of both builds: a run killed at any moment (the
// native programs with SIGKILL, the Windows ones under Wine with
// TerminateProcess) leaves every output as the old file or as the complete
// new one, nuvprep's four all old or all new but for a kill among its final
// renames, and the next normal run removes the new files killed runs left
// (not a running copy's, nor a similar name); two runs at once leave one of
// their two files whole.
//
// NUV_CRASH_KILLS sets how many kills each tool gets on each build (3 by
// default); the long run is NUV_CRASH_KILLS=200 ctest --preset native -R Crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "folder_snapshot.h"
#include "messages.h"
#include "run_program.h"
#include "temp_dir.h"
#include "temporary_name.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kNuvprep[] = NUV_NATIVE_NUVPREP;
const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;
const char kLocale[] = "LC_ALL=C.UTF-8";

int kills() {
  const char* text = getenv("NUV_CRASH_KILLS");
  int count = text != nullptr ? atoi(text) : 3;
  return count > 0 ? count : 3;
}

// Every file below |dir| but the programs and the files a killed run may
// leave: its own "<output>.<process>-<n>.tmp".
std::map<std::string, std::string> outputs(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = entry.path().lexically_relative(dir).generic_string();
    if (!entry.is_regular_file() || entry.path().extension() == ".exe" ||
        entry.path().extension() == ".tmp" || name == "nuvmarks" || name == "nuvprep") {
      continue;
    }
    files[name] = read_file(entry.path().string());
  }
  return files;
}

// The process whose new file beside |output| the file |path| is ("" when it
// is none): its name is exactly temporary_name's.
std::string temporary_process(const fs::path& path, const std::string& output) {
  std::string name = path.filename().string();
  std::string base = fs::path(output).filename().string();
  unsigned long process;
  if (!temporary_of(name.c_str(), base.c_str(), base.size(), 0xffffffffUL, &process)) return "";
  return std::to_string(process);
}

// A second copy of a job's program held running while a normal run goes on.
struct HeldCopy {
  std::string process;            // its id, as its new files are named
  std::function<void()> release;  // lets it run to its end and waits for it
};

// How one job is run on one build: a full run, or one killed after |delay|.
struct Job {
  std::string name;
  std::string dir;                         // where its outputs are
  std::vector<std::string> outputs;        // relative to |dir|
  std::function<void(long delay_us)> run;  // delay < 0: to the end
  std::function<HeldCopy()> hold;          // starts a copy held running
  // The outputs are put in place together, in their order, after the job's
  // work: a kill leaves them all old or all new, or, inside the renames, the
  // first ones new and the others old.
  bool together;
  std::string dead_process;  // an id that no process of the build has
};

class Crash : public WineTest {
 protected:
  // Runs |job| once to the end for its new outputs, then kills it at random
  // moments, each time after putting the old outputs back, and checks that
  // every output is the old file or the new one whole.
  void kill_at_random(const Job& job, std::mt19937* random) {
    std::map<std::string, std::string> before = outputs(job.dir);
    auto start = std::chrono::steady_clock::now();
    job.run(-1);
    long full_us = (long)std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
    std::map<std::string, std::string> after = outputs(job.dir);
    for (const std::string& output : job.outputs) {
      ASSERT_EQ(1u, after.count(output)) << job.name << ": " << output << " was not written";
    }
    // What a backup may hold: a whole file that stood at an output before.
    std::vector<std::string> whole;
    for (const std::string& output : job.outputs) {
      if (before.count(output) != 0) whole.push_back(before[output]);
      whole.push_back(after[output]);
      whole.push_back("old " + output);
    }
    int old_seen = 0, new_seen = 0;
    int all_old = 0, all_new = 0, in_renames = 0;
    for (int i = 0; i < kills(); ++i) {
      for (const std::string& output : job.outputs) {
        write_file(job.dir + "/" + output, "old " + output);
      }
      long delay = std::uniform_int_distribution<long>(0, full_us)(*random);
      job.run(delay);
      std::map<std::string, std::string> now = outputs(job.dir);
      size_t new_ones = 0;
      bool old_before_new = false;
      for (const std::string& output : job.outputs) {
        const std::string& got = now[output];
        bool old = got == "old " + output;
        old_seen += old;
        new_seen += !old;
        // A new one after an old one: the renames did not go in order.
        old_before_new =
            old_before_new || (!old && new_ones != (size_t)(&output - &job.outputs[0]));
        new_ones += !old;
        EXPECT_TRUE(old || got == after[output])
            << job.name << ", killed after " << delay << " us: " << output << " is torn ("
            << got.size() << " bytes)";
      }
      if (job.together) {
        all_old += new_ones == 0;
        all_new += new_ones == job.outputs.size();
        in_renames += new_ones != 0 && new_ones != job.outputs.size();
        EXPECT_FALSE(old_before_new)
            << job.name << ", killed after " << delay << " us: an output is new after an old one";
      }
      // Every backup is a whole earlier file, whatever the moment.
      for (const auto& file : now) {
        if (file.first.compare(0, 16, "bookmark-backup/") != 0) continue;
        EXPECT_TRUE(std::find(whole.begin(), whole.end(), file.second) != whole.end())
            << job.name << ", killed after " << delay << " us: " << file.first << " is torn ("
            << file.second.size() << " bytes)";
      }
      // Nothing but the outputs and their backups changes, whatever the moment.
      for (const auto& file : before) {
        if (now.count(file.first) == 0 ||
            std::find(job.outputs.begin(), job.outputs.end(), file.first) != job.outputs.end()) {
          continue;
        }
        EXPECT_EQ(file.second, now[file.first]) << job.name << ": " << file.first;
      }
    }
    printf("%s: %d kills of a %ld us run; outputs found old %d times, new %d times\n",
           job.name.c_str(), kills(), full_us, old_seen, new_seen);
    if (job.together) {
      printf("%s: all %zu old %d times, all new %d times, killed among the renames %d times\n",
             job.name.c_str(), job.outputs.size(), all_old, all_new, in_renames);
    }
    clean_after_kills(job, after);
  }

  // A Windows program held by the driver before its start.
  static HeldCopy hold_wine(const std::string& dir, const std::string& line,
                            const std::string& pause) {
    StartedRun started = start(dir, line, {"--pause", windows_path(pause)});
    std::string process = paused_process(pause);
    return HeldCopy{process, [started, pause] {
                      fs::remove(pause);
                      finish(started);
                    }};
  }

  // After the kills, a normal run while a second copy is held running:
  // every new file a killed run left goes, and so does one planted under an
  // id no process has; the running copy's and names that only look like
  // one stay.
  void clean_after_kills(const Job& job, const std::map<std::string, std::string>& after) {
    int left_by_kills = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(job.dir)) {
      for (const std::string& output : job.outputs) {
        left_by_kills += !temporary_process(entry.path(), output).empty();
      }
    }
    HeldCopy copy = job.hold();
    ASSERT_FALSE(copy.process.empty()) << job.name;
    std::vector<std::string> kept, removed;
    for (const std::string& output : job.outputs) {
      const std::string path = job.dir + "/" + output;
      const std::string dead = job.dead_process;
      kept.push_back(path + "." + copy.process + "-9999.tmp");
      kept.push_back(path + "." + dead + "-1.tmp.bak");
      kept.push_back(path + "." + dead + ".tmp");
      kept.push_back(path + "." + dead + "-01.tmp");
      kept.push_back(job.dir + "/" + fs::path(output).parent_path().string() + "/x" +
                     fs::path(output).filename().string() + "." + dead + "-1.tmp");
      removed.push_back(path + "." + dead + "-1.tmp");
    }
    for (const std::string& path : kept) write_file(path, "kept");
    for (const std::string& path : removed) write_file(path, "stale");

    job.run(-1);

    for (const std::string& path : kept) {
      EXPECT_EQ("kept", read_file(path)) << job.name << ": " << path;
    }
    for (const std::string& path : removed) {
      EXPECT_FALSE(fs::exists(path)) << job.name << ": " << path;
    }
    // No new file of a killed run is left; the held copy's may be.
    int left = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(job.dir)) {
      for (const std::string& output : job.outputs) {
        std::string process = temporary_process(entry.path(), output);
        if (process.empty() || process == copy.process) continue;
        ++left;
        ADD_FAILURE() << job.name << ": " << entry.path() << " is left";
      }
    }
    printf("%s: %d new files of killed runs before the normal run, %d after\n", job.name.c_str(),
           left_by_kills, left);
    copy.release();
    for (const std::string& path : kept) fs::remove(path);
    // The normal run and the copy each put the new outputs in place.
    std::map<std::string, std::string> now = outputs(job.dir);
    for (const std::string& output : job.outputs) {
      EXPECT_EQ(after.at(output), now[output]) << job.name << ": " << output;
    }
  }
};

// An id that no native process has: a child that has ended and been waited for.
std::string ended_process() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// A native program started and stopped (SIGSTOP) where it stands, so that it
// runs on; released, it goes on to its end.
HeldCopy hold_native(const std::vector<std::string>& args, const std::string& dir,
                     const std::vector<std::string>& env) {
  pid_t pid = start_program(args, env, dir, -1, -1);
  if (pid < 0) return HeldCopy{"", [] {}};
  kill(pid, SIGSTOP);
  return HeldCopy{std::to_string(pid), [pid] {
                    kill(pid, SIGCONT);
                    wait_program(pid);
                  }};
}

std::string big_sources(const std::string& dir) {
  std::string accel, menu = "Main {\r\n", bar = "header\r\n";
  for (int i = 0; i < 60000; ++i) {
    accel += "CMD_NEW_TAB = CTRL+SHIFT+T\r\n";
    menu += "  Item " + std::to_string(i) + " = CMD_NEW_TAB\r\n";
    bar += "CMD_GO = a,b,c," + std::to_string(i) + "\r\n";
  }
  write_file(dir + "/nuvconfs/accel.user", accel);
  write_file(dir + "/nuvconfs/menu.user", menu + "}\r\n");
  write_file(dir + "/nuvconfs/toolbar.user", bar);
  write_file(dir + "/nuvconfs/addressbar.user", bar);
  return dir;
}

void big_favorites(const std::string& root) {
  for (int i = 0; i < 3000; ++i) {
    write_file(root + "/f" + std::to_string(i % 30) + "/s" + std::to_string(i) + ".url",
               "[InternetShortcut]\r\nURL=http://example.com/" + std::to_string(i) + "\r\n");
  }
}

std::string big_text(char seed) {
  std::string text;
  while (text.size() < 20000000)
    text += std::string("<dt>") + seed + " \xe8\xa1\xa8\xe3\x82\xbd\r\n";
  return text;
}

const std::vector<std::string> kConfs = {"nuvconfs/accel.conf", "nuvconfs/menu.conf",
                                         "nuvconfs/toolbar.conf", "nuvconfs/addressbar.conf"};

TEST_F(Crash, KilledRunsLeaveEveryOutputOldOrNewWhole) {
  std::mt19937 random(20261220);
  const std::string native = work_dir() + "/native";
  const std::string wine = work_dir() + "/wine";
  const std::string home = native + "/home";
  copy_program(kNuvprep, native + "/prep");
  copy_program(kNuvmarks, native + "/marks");
  copy_tool("nuvmarks.exe", wine + "/marks");
  big_sources(native + "/prep");
  big_sources(wine + "/prep");
  big_favorites(home + "/Favorites");
  big_favorites(favorites_dir());
  write_file(native + "/source.html", big_text('n'));
  write_file(wine + "/source.html", big_text('w'));
  auto wine_options = [](long delay) {
    return delay < 0 ? std::vector<std::string>{}
                     : std::vector<std::string>{"--kill-after", std::to_string(delay / 1000)};
  };

  const std::string dead = ended_process();
  const std::string pause = work_dir() + "/pause";
  // Wine gives ids that are multiples of 4, from small numbers up.
  const std::string wine_dead = "999996";
  const std::string prep_line = command_line(tool_path("nuvprep.exe"));
  const std::string export_line = command_line(wine + "/marks/nuvmarks.exe");
  const std::string conversion_line =
      command_line(wine + "/marks/nuvmarks.exe", "\"" + windows_path(wine + "/source.html") + "\"");
  const std::vector<std::string> home_env = {"HOME=" + home, kLocale};

  std::vector<Job> jobs = {
      {"nuvprep, native", native + "/prep", kConfs,
       [&](long delay) {
         run_native(native + "/prep/nuvprep", {}, native + "/prep", {kLocale}, delay);
       },
       [&] { return hold_native({native + "/prep/nuvprep"}, native + "/prep", {kLocale}); }, true,
       dead},
      {"export, native",
       native + "/marks",
       {"bookmark.html"},
       [&](long delay) { run_native(native + "/marks/nuvmarks", {}, native, home_env, delay); },
       [&] { return hold_native({native + "/marks/nuvmarks"}, native, home_env); },
       false,
       dead},
      {"conversion, native",
       native + "/marks",
       {"bookmark.html"},
       [&](long delay) {
         run_native(native + "/marks/nuvmarks", {native + "/source.html"}, native, {kLocale},
                    delay);
       },
       [&] {
         return hold_native({native + "/marks/nuvmarks", native + "/source.html"}, native,
                            {kLocale});
       },
       false,
       dead},
      {"nuvprep, Wine", wine + "/prep", kConfs,
       [&](long delay) { run(wine + "/prep", prep_line, wine_options(delay)); },
       [&] { return hold_wine(wine + "/prep", prep_line, pause); }, true, wine_dead},
      {"export, Wine",
       wine + "/marks",
       {"bookmark.html"},
       [&](long delay) { run(wine, export_line, wine_options(delay)); },
       [&] { return hold_wine(wine, export_line, pause); },
       false,
       wine_dead},
      {"conversion, Wine",
       wine + "/marks",
       {"bookmark.html"},
       [&](long delay) { run(wine, conversion_line, wine_options(delay)); },
       [&] { return hold_wine(wine, conversion_line, pause); },
       false,
       wine_dead},
  };
  for (const Job& job : jobs) kill_at_random(job, &random);
}

// The line of the success box that names the backup (UTF-8).
const char kBackupHead[] =
    "\n\n\xe5\x89\x8d\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xaf\n";

// Every backup in |dir|/bookmark-backup is one of the two files whole.
void expect_whole_backups(const std::string& dir, const std::string (&alone)[2], int round) {
  // Two first runs that both found no bookmark.html made no backup.
  if (!fs::exists(dir + "/bookmark-backup")) return;
  for (const auto& file : folder_contents(dir + "/bookmark-backup")) {
    EXPECT_TRUE(file.second == alone[0] || file.second == alone[1])
        << round << ": " << file.first << " is torn (" << file.second.size() << " bytes)";
  }
}

// Two conversions into the same bookmark.html at once: the file is one of
// the two, whole, both report success, and no file of theirs is left.
TEST_F(Crash, TwoConversionsAtOnceLeaveOneOfTheTwoWhole) {
  const std::string native = work_dir() + "/native";
  const std::string wine = work_dir() + "/wine";
  copy_program(kNuvmarks, native);
  copy_tool("nuvmarks.exe", wine);
  const std::string sources[2] = {work_dir() + "/a.html", work_dir() + "/b.html"};
  write_file(sources[0], big_text('a'));
  write_file(sources[1], std::string(3000000, 'b'));
  auto wine_argument = [&](int i) { return "\"" + windows_path(sources[i]) + "\""; };
  // Each conversion alone, for the files a run at once may leave.
  std::string alone[2];
  for (int i = 0; i < 2; ++i) {
    run_native(native + "/nuvmarks", {sources[i]}, native, {kLocale});
    alone[i] = read_file(native + "/bookmark.html");
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    NativeRun ran[2];
    std::thread first(
        [&] { ran[0] = run_native(native + "/nuvmarks", {sources[0]}, native, {kLocale}); });
    ran[1] = run_native(native + "/nuvmarks", {sources[1]}, native, {kLocale});
    first.join();
    std::string got = read_file(native + "/bookmark.html");
    EXPECT_TRUE(got == alone[0] || got == alone[1]) << round << ": " << got.size() << " bytes";
    // Both succeed; each names a backup of its own.
    EXPECT_EQ(ran[0].output.substr(0, ran[0].output.find(kBackupHead)),
              ran[1].output.substr(0, ran[1].output.find(kBackupHead)))
        << round;
    EXPECT_NE(std::string::npos, ran[0].output.find(kBackupHead)) << round;
    EXPECT_EQ("bookmark-backup/ bookmark.html nuvmarks", folder_names(native)) << round;
    expect_whole_backups(native, alone, round);

    StartedRun started[2] = {start(wine, command_line(wine + "/nuvmarks.exe", wine_argument(0))),
                             start(wine, command_line(wine + "/nuvmarks.exe", wine_argument(1)))};
    for (const StartedRun& one : started) {
      ToolRun result = finish(one);
      ASSERT_EQ(1u, result.messages.size()) << round;
      EXPECT_EQ(0u, result.messages[0].utf8.find(
                        utf8_message(kMsgConverted, windows_path(wine) + "\\bookmark.html")))
          << round << ": " << result.messages[0].utf8;
    }
    got = read_file(wine + "/bookmark.html");
    EXPECT_TRUE(got == alone[0] || got == alone[1]) << round << ": " << got.size() << " bytes";
    std::string names = folder_names(wine);
    EXPECT_TRUE(names == "bookmark-backup/ bookmark.html nuvmarks.exe" ||
                (round == 0 && names == "bookmark.html nuvmarks.exe"))
        << round << ": " << names;
    expect_whole_backups(wine, alone, round);
  }
}

}  // namespace
