// The steps of nuvlink: find the Startup folder and the tool directory, then
// fill and save a shell link, releasing what was obtained in reverse order.
#include "nuvlink.h"

#include "messages.h"
#include "platform.h"
#include "report.h"
#include "tool_directory.h"

namespace {

const char kCaption[] = "nuvlink";
const char kArguments[] = "-s";

// The shortcut's path goes to the shell in UTF-16, in a buffer of 512 code
// units with the terminator; a longer path does not convert.
enum { kWidePathSize = 512 };

// Sets the three settings of |link| and saves it to |shortcut|; the persist
// interface is released here, |link| by the caller. Returns the message.
const char* fill_and_save(ShellLink* link, const char* shortcut, const char* target,
                          const char* directory) {
  if (!link_set_path(link, target)) return kMsgLinkFailed[3];
  if (!link_set_arguments(link, kArguments)) return kMsgLinkFailed[4];
  if (!link_set_working_directory(link, directory)) return kMsgLinkFailed[4];
  PersistFile* persist = nullptr;
  if (!link_query_persist(link, &persist)) return kMsgLinkFailed[5];
  unsigned short wide[kWidePathSize];
  int saved = ansi_to_wide(shortcut, wide, kWidePathSize) != 0 && persist_save(persist, wide);
  persist_release(persist);
  return saved ? kMsgLinkCreated : kMsgLinkFailed[6];
}

// Creates the shell link inside one COM apartment. Returns the message.
const char* save_shortcut(const char* shortcut, const char* target, const char* directory) {
  com_initialize();
  const char* message;
  ShellLink* link = nullptr;
  if (!create_shell_link(&link)) {
    message = kMsgLinkFailed[2];
  } else {
    message = fill_and_save(link, shortcut, target, directory);
    link_release(link);
  }
  com_uninitialize();
  return message;
}

// The whole run up to its message.
const char* create_startup_shortcut() {
  char startup[kPathBufferSize] = "";
  switch (get_special_folder(kStartupFolder, startup, sizeof startup)) {
    case kFolderFound:
      break;
    case kFolderNoLocation:
      return kMsgLinkFailed[0];
    case kFolderNoPath:
      return kMsgLinkFailed[1];
  }
  // A shortcut path that does not fit counts as a Startup folder that gave no
  // usable path; a target that does not fit (or no tool directory at all) as a
  // target that cannot be set. Both are found before COM is touched.
  char shortcut[kPathBufferSize] = "";
  if (!compose_path(shortcut, "%s%cNUV.lnk", startup, kPathSeparator)) return kMsgLinkFailed[1];
  char directory[kPathBufferSize] = "";
  char target[kPathBufferSize] = "";
  if (!tool_directory(directory) ||
      !compose_path(target, "%s%cnuv.exe", directory, kPathSeparator)) {
    return kMsgLinkFailed[3];
  }
  return save_shortcut(shortcut, target, directory);
}

}  // namespace

int run_nuvlink() {
  report(kCaption, "%s", create_startup_shortcut());
  return 0;
}
