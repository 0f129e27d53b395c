// nuvlink over the fake shell and the fake shell link: the message of each
// failing step, the releases, the COM balance and the composed paths.
#include "nuvlink.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "fake_shell_link.h"
#include "messages.h"

namespace {

// Where the fake shell says the Startup folder is. The expected "save(...)" calls in the tables
// spell this path out again, so the two change together.
const char kStartup[] = "/home/user/Startup";
// The running program's own path. The link's target and working directory are derived from its
// folder, so "/opt/nuv" in the expected calls comes from here.
const char kModule[] = "/opt/nuv/nuvlink.exe";

// The recorded calls, each followed by "\n".
std::string joined_calls() {
  std::string all;
  // The newline after the last call too lets an expected list be built from whole lines, and a run
  // without any call gives "", which is how the tests state that COM was not touched.
  for (const std::string& call : fake_link_calls()) all += call + "\n";
  return all;
}

// Runs nuvlink and returns the text of its one message ("<none>" or
// "<several>" otherwise), checking the caption, and that a run that saved
// the shortcut (|worked|) ends with status 0 and the information icon, any
// other with 1 and the warning icon.
std::string run_and_get_message(bool worked) {
  EXPECT_EQ(worked ? 0 : 1, run_nuvlink());
  // Comparing with a list of one icon also fails a run that showed no message or more than one.
  EXPECT_EQ(std::vector<MessageIcon>{worked ? kIconInformation : kIconWarning}, fake_icons());
  // The two placeholders equal no message, so the caller's comparison fails as well, and element 0
  // is read only when it exists.
  if (fake_messages().empty()) return "<none>";
  if (fake_messages().size() > 1) return "<several>";
  EXPECT_EQ("nuvlink", fake_messages()[0].first);
  return fake_messages()[0].second;
}

// Must run before each case: the fakes record calls and messages, and a case may see only its own.
// The resets come first, then the folder and the module path are set for the run to come.
// |failing| names the one link step that is to fail.
void set_up(FolderResult startup_result, const std::string& startup, const std::string& module,
            FakeLinkStep failing) {
  fake_reset();
  fake_link_reset(failing);
  fake_set_special_folder(kStartupFolder, startup_result, startup);
  fake_set_module_path(module);
}

// A macro and not a constant, because the rows join it to the literals that follow it at compile
// time. It ends in a newline, as each line of joined_calls does.
#define COMMON_CALLS "initialize\ncreate\nset_path(/opt/nuv/nuv.exe)\n"

// The rows follow the order of the steps, so each list of calls is the successful run cut after
// the failing step, followed by the releases. Only what was obtained is released: nothing after a
// failed create, the link alone after a failed query_persist, and after a failed save the persist
// object before the link. Two steps share message 4, and only their calls tell them apart.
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
      {"set_path", kFolderFound, kFakeLinkSetPath, 3, COMMON_CALLS "release_link\nuninitialize\n"},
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
    std::string want = cases[i].message < 0 ? kMsgLinkCreated : kMsgLinkFailed[cases[i].message];
    // A failed save ends with the system's text (the fake's access denied).
    if (cases[i].failing == kFakeLinkSave) want += "\nPermission denied";
    EXPECT_EQ(want, run_and_get_message(cases[i].message < 0)) << cases[i].name;
    EXPECT_EQ(cases[i].calls, joined_calls()) << cases[i].name;
  }
}

TEST(NuvLink, LeavesComOnceAfterReleasesWhenEnteredAndNeverOtherwise) {
  static const struct {
    const char* name;
    FolderResult startup;
    FakeLinkStep failing;
    // How often COM is entered, and so left: 0 where the Startup folder fails first, 1 even when
    // the step right after entering fails.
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
    // Both conditions are needed, since the two rows without a Startup folder fail with no link
    // step set to fail. The text is dropped here, but the status and icon are still checked
    // inside.
    run_and_get_message(cases[i].failing == kFakeLinkNoFailure && cases[i].startup == kFolderFound);
    const std::vector<std::string>& calls = fake_link_calls();
    int initialized = 0, uninitialized = 0, live_objects = 0;
    for (const std::string& call : calls) {
      EXPECT_EQ(std::string::npos, call.find("stale")) << cases[i].name << ": " << call;
      if (call == "initialize") ++initialized;
      if (call == "uninitialize") ++uninitialized;
      // Counts the attempt, not its success. With save failing the sum is 1 + 1 - 1 - 1 = 0; with
      // query_persist failing it is 1 + 1 - 1 = 1, as there is no persist object to release.
      if (call == "create" || call == "query_persist") ++live_objects;
      // The 8 is the length of "release_", so release_link and release_persist both count.
      if (call.compare(0, 8, "release_") == 0) --live_objects;
    }
    EXPECT_EQ(cases[i].entered, initialized) << cases[i].name;
    EXPECT_EQ(cases[i].entered, uninitialized) << cases[i].name;
    // Rows that never enter COM have no calls, and front and back need at least one. With
    // "uninitialize" last, every release is known to come before it.
    if (cases[i].entered) {
      EXPECT_EQ("initialize", calls.front()) << cases[i].name;
      EXPECT_EQ("uninitialize", calls.back()) << cases[i].name;
    }
    // A failed create or query hands out nothing, so counting them as
    // obtained leaves exactly that one unreleased.
    int failed_obtain =
        cases[i].failing == kFakeLinkCreate || cases[i].failing == kFakeLinkQueryPersist;
    EXPECT_EQ(failed_obtain, live_objects) << cases[i].name;
  }
}

// The directory is the module path up to its last slash, without it, and the target is that
// directory with "/nuv.exe" added. For "/nuvlink.exe" this leaves "" and "/nuv.exe".
TEST(NuvLink, TargetAndWorkingDirectoryComeFromToolDirectory) {
  static const struct {
    const char* module;
    const char* target;
    const char* directory;
  } cases[] = {
      {"/opt/nuv/nuvlink.exe", "/opt/nuv/nuv.exe", "/opt/nuv"},
      // 表 and a name Shift-JIS cannot hold (café) reach the link as they are.
      {"/opt/nuv\xe8\xa1\xa8/nuvlink.exe", "/opt/nuv\xe8\xa1\xa8/nuv.exe", "/opt/nuv\xe8\xa1\xa8"},
      {"/caf\xc3\xa9/nuvlink.exe", "/caf\xc3\xa9/nuv.exe", "/caf\xc3\xa9"},
      // The root's directory is empty, as C:\nuvlink.exe gives C: alone.
      {"/nuvlink.exe", "/nuv.exe", ""},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(kFolderFound, kStartup, cases[i].module, kFakeLinkNoFailure);
    EXPECT_EQ(kMsgLinkCreated, run_and_get_message(true)) << cases[i].module;
    std::string want = std::string("initialize\ncreate\nset_path(") + cases[i].target +
                       ")\nset_arguments(-s)\nset_working_directory(" + cases[i].directory +
                       ")\nquery_persist\nsave(/home/user/Startup/NUV.lnk)\n"
                       "release_persist\nrelease_link\nuninitialize\n";
    EXPECT_EQ(want, joined_calls()) << cases[i].module;
  }
}

TEST(NuvLink, SavesToTheStartupFolderAsTheShellNamesIt) {
  // 601 bytes, and 609 with "/NUV.lnk" added.
  const std::string long_folder = "/" + std::string(600, 's');
  const struct {
    std::string startup;
    std::string saved;
  } cases[] = {
      {"/home/user/Startup", "save(/home/user/Startup/NUV.lnk)"},
      {"/home/\xe8\xa1\xa8/Start\xc3\xbcp", "save(/home/\xe8\xa1\xa8/Start\xc3\xbcp/NUV.lnk)"},
      {long_folder, "save(" + long_folder + "/NUV.lnk)"},  // no 512-byte limit
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    set_up(kFolderFound, cases[i].startup, kModule, kFakeLinkNoFailure);
    EXPECT_EQ(kMsgLinkCreated, run_and_get_message(true)) << cases[i].startup;
    const std::vector<std::string>& calls = fake_link_calls();
    // A full run makes ten calls, and save is the seventh, at index 6. ASSERT ends the test on any
    // other count, so the index below stays within the list.
    ASSERT_EQ(10u, calls.size()) << cases[i].startup;
    EXPECT_EQ(cases[i].saved, calls[6]) << cases[i].startup;
  }
}

// The Startup folder is found here, so the empty module path alone causes the failure. The message
// is the one a failed set_path gives; the empty list of calls is what shows that the run stopped
// before entering COM.
TEST(NuvLink, NoToolDirectoryFailsBeforeCom) {
  set_up(kFolderFound, kStartup, "", kFakeLinkNoFailure);
  EXPECT_EQ(kMsgLinkFailed[3], run_and_get_message(false));
  EXPECT_EQ("", joined_calls());
}

}  // namespace
