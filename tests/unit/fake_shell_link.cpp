// The shell link of shell_link.h for unit tests, steered through
// fake_shell_link.h.
#include "fake_shell_link.h"

#include <errno.h>

#include "stream_posix.h"

// Logs each link call as text and answers 1, or 0 at the one step chosen in fake_link_reset.
// Creating the link and querying its persist object hand out pointers into a shared static state
// and mark those objects live; the release calls clear the marks. Calls that take an object check
// its mark first, so use after release shows up in the log instead of touching freed memory.
struct ShellLink {
  bool live;
};
struct PersistStream {
  bool live;
};

namespace {

struct LinkState {
  FakeLinkStep failing = kFakeLinkNoFailure;
  std::vector<std::string> calls;
  ShellLink link = {false};
  PersistStream persist = {false};
};

LinkState& state() {
  static LinkState fake;
  return fake;
}

void record(const std::string& call, bool on_live_object) {
  // Staleness changes only the log text; the caller still gets the step's normal answer.
  state().calls.push_back(on_live_object ? call : call + " on a stale object");
}

// The address is compared first, so a null or foreign pointer is never dereferenced.
bool live(const ShellLink* link) { return link == &state().link && link->live; }
bool live(const PersistStream* persist) { return persist == &state().persist && persist->live; }

int answer(FakeLinkStep step) { return state().failing == step ? 0 : 1; }

int set_calls(ShellLink* link, const std::string& call, FakeLinkStep step) {
  // Recorded before the answer, so a step made to fail still appears in the log.
  record(call, live(link));
  return answer(step);
}

}  // namespace

void fake_link_reset(FakeLinkStep failing) {
  // The objects keep their addresses, so a pointer from before the reset counts as live again
  // after the next create.
  state() = LinkState();
  state().failing = failing;
}

const std::vector<std::string>& fake_link_calls() { return state().calls; }

void com_initialize() { record("initialize", true); }

void com_uninitialize() { record("uninitialize", true); }

// The fake holds one link and one persist object: asking for a second while
// the first is live is recorded as stale, since it would hide a lost release.
int create_shell_link(ShellLink** link) {
  record("create", !state().link.live);
  // A failed create leaves the link unmarked, so releasing it would be logged as stale.
  if (!answer(kFakeLinkCreate)) {
    *link = nullptr;
    return 0;
  }
  state().link.live = true;
  *link = &state().link;
  return 1;
}

int link_set_path(ShellLink* link, const char* path) {
  return set_calls(link, std::string("set_path(") + path + ")", kFakeLinkSetPath);
}

int link_set_arguments(ShellLink* link, const char* arguments) {
  return set_calls(link, std::string("set_arguments(") + arguments + ")", kFakeLinkSetArguments);
}

int link_set_working_directory(ShellLink* link, const char* directory) {
  return set_calls(link, std::string("set_working_directory(") + directory + ")",
                   kFakeLinkSetWorkingDirectory);
}

int link_query_persist(ShellLink* link, PersistStream** persist) {
  // Stale here means either a dead link or a persist object not yet released.
  record("query_persist", live(link) && !state().persist.live);
  if (!answer(kFakeLinkQueryPersist)) {
    *persist = nullptr;
    return 0;
  }
  state().persist.live = true;
  *persist = &state().persist;
  return 1;
}

int persist_save(PersistStream* persist, const char* path) {
  record(std::string("save(") + path + ")", live(persist));
  int saved = answer(kFakeLinkSave);
  // As the real save: a failure leaves the system's code, here access denied.
  note_system_error(saved ? 0 : EACCES);
  return saved;
}

void persist_release(PersistStream* persist) {
  // Logged before the mark is cleared; the other order would make a correct release look stale.
  record("release_persist", live(persist));
  if (persist == &state().persist) state().persist.live = false;
}

void link_release(ShellLink* link) {
  record("release_link", live(link));
  if (link == &state().link) state().link.live = false;
}
