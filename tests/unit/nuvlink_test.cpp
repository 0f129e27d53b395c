// nuvlink over the fake shell and the fake shell link: the message of each
// failing step, the releases, the COM balance and the composed paths.
#include "nuvlink.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "fake_shell_link.h"
#include "messages.h"

namespace {

const char kStartup[] = "/home/user/Startup";
const char kModule[] = "/opt/nuv/nuvlink.exe";

// The recorded calls, each followed by "\n".
std::string joined_calls() {
  std::string all;
  for (const std::string& call : fake_link_calls()) all += call + "\n";
  return all;
}

// Runs nuvlink and returns the text of its one message ("<none>" or
// "<several>" otherwise), checking the caption.
std::string run_and_get_message() {
  EXPECT_EQ(0, run_nuvlink());
  if (fake_messages().empty()) return "<none>";
  if (fake_messages().size() > 1) return "<several>";
  EXPECT_EQ("nuvlink", fake_messages()[0].first);
  return fake_messages()[0].second;
}

void set_up(FolderResult startup_result, const std::string& startup,
            const std::string& module, FakeLinkStep failing) {
  fake_reset();
  fake_link_reset(failing);
  fake_set_special_folder(kStartupFolder, startup_result, startup);
  fake_set_module_path(module);
}

#define COMMON_CALLS "initialize\ncreate\nset_path(/opt/nuv/nuv.exe)\n"

TEST(NuvLink, ShowsStepMessageAndReleasesWhenStepFails) {
  static const struct {
    const char* name;
    FolderResult startup;
    FakeLinkStep failing;
    int message;  // kMsgLinkFailed[message], or -1 for kMsgLinkCreated
    const char* calls;
  } cases[] = {
      {"no Startup location", kFolderNoLocation, kFakeLinkNoFailure, 0, ""},
      {"no Startup path", kFolderNoPath, kFakeLinkNoFailure, 1, ""},
      {"create", kFolderFound, kFakeLinkCreate, 2, "initialize\ncreate\nuninitialize\n"},
      {"set_path", kFolderFound, kFakeLinkSetPath, 3,
       COMMON_CALLS "release_link\nuninitialize\n"},
      {"set_arguments", kFolderFound, kFakeLinkSetArguments, 4,
       COMMON_CALLS "set_arguments(-s)\nrelease_link\nuninitialize\n"},
      {"set_working_directory", kFolderFound, kFakeLinkSetWorkingDirectory, 4,
       COMMON_CALLS "set_arguments(-s)\nset_working_directory(/opt/nuv)\n"
                    "release_link\nuninitialize\n"},
      {"query_persist", kFolderFound, kFakeLinkQueryPersist, 5,
       COMMON_CALLS "set_arguments(-s)\nset_working_directory(/opt/nuv)\n"
                    "query_persist\nrelease_link\nuninitialize\n"},
      {"save", kFolderFound, kFakeLinkSave, 6,
       COMMON_CALLS "set_arguments(-s)\nset_working_directory(/opt/nuv)\n"
                    "query_persist\nsave(/home/user/Startup/NUV.lnk)\n"
                    "release_persist\nrelease_link\nuninitialize\n"},
      {"nothing", kFolderFound, kFakeLinkNoFailure, -1,
       COMMON_CALLS "set_arguments(-s)\nset_working_directory(/opt/nuv)\n"
                    "query_persist\nsave(/home/user/Startup/NUV.lnk)\n"
                    "release_persist\nrelease_link\nuninitialize\n"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(cases[i].startup, kStartup, kModule, cases[i].failing);
    const char* want = cases[i].message < 0 ? kMsgLinkCreated : kMsgLinkFailed[cases[i].message];
    EXPECT_EQ(want, run_and_get_message()) << cases[i].name;
    EXPECT_EQ(cases[i].calls, joined_calls()) << cases[i].name;
  }
}

TEST(NuvLink, LeavesComOnceAfterReleasesWhenEnteredAndNeverOtherwise) {
  static const struct {
    const char* name;
    FolderResult startup;
    FakeLinkStep failing;
    int entered;
  } cases[] = {
      {"no Startup location", kFolderNoLocation, kFakeLinkNoFailure, 0},
      {"no Startup path", kFolderNoPath, kFakeLinkNoFailure, 0},
      {"create", kFolderFound, kFakeLinkCreate, 1},
      {"set_path", kFolderFound, kFakeLinkSetPath, 1},
      {"set_arguments", kFolderFound, kFakeLinkSetArguments, 1},
      {"set_working_directory", kFolderFound, kFakeLinkSetWorkingDirectory, 1},
      {"query_persist", kFolderFound, kFakeLinkQueryPersist, 1},
      {"save", kFolderFound, kFakeLinkSave, 1},
      {"nothing", kFolderFound, kFakeLinkNoFailure, 1},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(cases[i].startup, kStartup, kModule, cases[i].failing);
    run_and_get_message();
    const std::vector<std::string>& calls = fake_link_calls();
    int initialized = 0, uninitialized = 0, live_objects = 0;
    for (const std::string& call : calls) {
      EXPECT_EQ(std::string::npos, call.find("stale")) << cases[i].name << ": " << call;
      if (call == "initialize") ++initialized;
      if (call == "uninitialize") ++uninitialized;
      if (call == "create" || call == "query_persist") ++live_objects;
      if (call.compare(0, 8, "release_") == 0) --live_objects;
    }
    EXPECT_EQ(cases[i].entered, initialized) << cases[i].name;
    EXPECT_EQ(cases[i].entered, uninitialized) << cases[i].name;
    if (cases[i].entered) {
      EXPECT_EQ("initialize", calls.front()) << cases[i].name;
      EXPECT_EQ("uninitialize", calls.back()) << cases[i].name;
    }
    // A failed create or query hands out nothing, so counting them as
    // obtained leaves exactly that one unreleased.
    int failed_obtain = cases[i].failing == kFakeLinkCreate ||
                        cases[i].failing == kFakeLinkQueryPersist;
    EXPECT_EQ(failed_obtain, live_objects) << cases[i].name;
  }
}

TEST(NuvLink, TargetAndWorkingDirectoryComeFromToolDirectory) {
  static const struct {
    const char* module;
    const char* target;
    const char* directory;
  } cases[] = {
      {"/opt/nuv/nuvlink.exe", "/opt/nuv/nuv.exe", "/opt/nuv"},
      // 表 (0x95 0x5C) ends the folder's name and keeps its trail byte.
      {"/opt/nuv\x95\x5c/nuvlink.exe", "/opt/nuv\x95\x5c/nuv.exe", "/opt/nuv\x95\x5c"},
      {"/\x95\x5c\x83\x5c/nuvlink.exe", "/\x95\x5c\x83\x5c/nuv.exe", "/\x95\x5c\x83\x5c"},
      // The root's directory is empty, as C:\nuvlink.exe gives C: alone.
      {"/nuvlink.exe", "/nuv.exe", ""},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(kFolderFound, kStartup, cases[i].module, kFakeLinkNoFailure);
    EXPECT_EQ(kMsgLinkCreated, run_and_get_message()) << cases[i].module;
    std::string want = std::string("initialize\ncreate\nset_path(") + cases[i].target +
                       ")\nset_arguments(-s)\nset_working_directory(" + cases[i].directory +
                       ")\nquery_persist\nsave(/home/user/Startup/NUV.lnk)\n"
                       "release_persist\nrelease_link\nuninitialize\n";
    EXPECT_EQ(want, joined_calls()) << cases[i].module;
  }
}

TEST(NuvLink, SavesToShortcutPathConvertedFromCp932) {
  static const struct {
    const char* startup;
    const char* saved;
  } cases[] = {
      {"/home/user/Startup", "save(/home/user/Startup/NUV.lnk)"},
      {"/home/\x95\x5c/\x83X\x83^\x81[\x83g\x83\x41\x83\x62\x83v",
       "save(/home/\x95\x5c/\x83X\x83^\x81[\x83g\x83\x41\x83\x62\x83v/NUV.lnk)"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(kFolderFound, cases[i].startup, kModule, kFakeLinkNoFailure);
    EXPECT_EQ(kMsgLinkCreated, run_and_get_message()) << cases[i].startup;
    const std::vector<std::string>& calls = fake_link_calls();
    ASSERT_EQ(10u, calls.size()) << cases[i].startup;
    EXPECT_EQ(cases[i].saved, calls[6]) << cases[i].startup;
  }
}

TEST(NuvLink, ReportsPathThatDoesNotFitWithoutSavingIt) {
  // "/NUV.lnk" and "/nuv.exe" are 8 bytes each; a path buffer holds 512.
  const std::string startup_512 = "/" + std::string(503, 's');
  const std::string startup_513 = startup_512 + "s";
  const std::string module_of_506 = "/" + std::string(505, 'm') + "/x";
  const struct {
    const char* name;
    std::string startup;
    std::string module;
    int message;
    const char* calls;
  } cases[] = {
      {"shortcut of 513 bytes", startup_513, kModule, 1, ""},
      {"no tool directory", kStartup, "", 3, ""},
      {"target of 514 bytes", kStartup, module_of_506, 3, ""},
      // 512 bytes fit the path buffer but not 512 UTF-16 units with the
      // terminator: the save is never attempted.
      {"shortcut of 512 bytes", startup_512, kModule, 6,
       COMMON_CALLS "set_arguments(-s)\nset_working_directory(/opt/nuv)\n"
                    "query_persist\nrelease_persist\nrelease_link\nuninitialize\n"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(kFolderFound, cases[i].startup, cases[i].module, kFakeLinkNoFailure);
    EXPECT_EQ(kMsgLinkFailed[cases[i].message], run_and_get_message()) << cases[i].name;
    EXPECT_EQ(cases[i].calls, joined_calls()) << cases[i].name;
  }
}

}  // namespace
