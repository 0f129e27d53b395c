// The steps of nuvlink: find the Startup folder and the tool directory, then
// fill and save a shell link, releasing what was obtained in reverse order.
#include "nuvlink.h"

#include <string>

#include "messages.h"
#include "platform.h"
#include "report.h"
#include "shell_link.h"
#include "tool_directory.h"

namespace {

const char kCaption[] = "nuvlink";
const char kArguments[] = "-s";

// Sets the three settings of |link| and saves it to |shortcut|; the persist
// interface is released here, |link| by the caller. Returns the message; a
// failed save leaves the system's code in |*system_error|.
const char* fill_and_save(ShellLink* link, const char* shortcut, const char* target,
                          const char* directory, int* system_error) {
  if (!link_set_path(link, target)) return kMsgLinkFailed[3];
  if (!link_set_arguments(link, kArguments)) return kMsgLinkFailed[4];
  if (!link_set_working_directory(link, directory)) return kMsgLinkFailed[4];
  PersistStream* persist = nullptr;
  if (!link_query_persist(link, &persist)) return kMsgLinkFailed[5];
  int saved = persist_save(persist, shortcut);
  if (!saved) *system_error = last_system_error();
  persist_release(persist);
  return saved ? kMsgLinkCreated : kMsgLinkFailed[6];
}

// Creates the shell link inside one COM apartment. Returns the message.
const char* save_shortcut(const char* shortcut, const char* target, const char* directory,
                          int* system_error) {
  com_initialize();
  const char* message;
  ShellLink* link = nullptr;
  if (!create_shell_link(&link)) {
    message = kMsgLinkFailed[2];
  } else {
    message = fill_and_save(link, shortcut, target, directory, system_error);
    link_release(link);
  }
  com_uninitialize();
  return message;
}

// The whole run up to its message, and the system's code for a failed save
// in |*system_error| (0 otherwise).
const char* create_startup_shortcut(int* system_error) {
  std::string startup;
  switch (get_special_folder(kStartupFolder, &startup)) {
    case kFolderFound:
      break;
    case kFolderNoLocation:
      return kMsgLinkFailed[0];
    case kFolderNoPath:
      return kMsgLinkFailed[1];
  }
  // No tool directory at all counts as a target that cannot be set; it is
  // found before COM is touched.
  std::string directory;
  if (!tool_directory(&directory)) return kMsgLinkFailed[3];
  std::string shortcut = startup + kPathSeparator + "NUV.lnk";
  std::string target = directory + kPathSeparator + "nuv.exe";
  return save_shortcut(shortcut.c_str(), target.c_str(), directory.c_str(), system_error);
}

}  // namespace

int run_nuvlink() {
  int system_error = 0;
  const char* message = create_startup_shortcut(&system_error);
  if (message != kMsgLinkCreated) {
    report(kReportFailure, kCaption, message, nullptr, system_error);
    return 1;
  }
  report(kReportSuccess, kCaption, message);
  return 0;
}
