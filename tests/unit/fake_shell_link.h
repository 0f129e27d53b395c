// A steerable shell link (shell_link.h) for unit tests: one chosen step
// answers 0 (as S_FALSE or any failure would reach the tool), and every call
// is recorded in order so that tests can check the releases and that COM is
// left exactly as often as it was entered.
#ifndef NUV_TESTS_FAKE_SHELL_LINK_H
#define NUV_TESTS_FAKE_SHELL_LINK_H

#include <string>
#include <vector>

#include "shell_link.h"

// The calls that can be made to fail.
enum FakeLinkStep {
  kFakeLinkNoFailure,
  kFakeLinkCreate,
  kFakeLinkSetPath,
  kFakeLinkSetArguments,
  kFakeLinkSetWorkingDirectory,
  kFakeLinkQueryPersist,
  kFakeLinkSave
};

// Forgets the recorded calls; from now on |failing| answers 0 and every other
// call 1.
void fake_link_reset(FakeLinkStep failing = kFakeLinkNoFailure);

// Every call since fake_link_reset, in order: "initialize", "create",
// "set_path(<path>)", "set_arguments(<text>)",
// "set_working_directory(<path>)", "query_persist", "save(<path>)",
// "release_persist", "release_link",
// "uninitialize". A call on an object that the fake did not hand out, or on
// one already released, is recorded with " on a stale object" after it.
const std::vector<std::string>& fake_link_calls();

#endif  // NUV_TESTS_FAKE_SHELL_LINK_H
