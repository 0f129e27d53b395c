// What nuvboxhook.dll leaves on each message box for nuvdriver.
#ifndef NUV_TESTS_E2E_DRIVER_BOX_HOOK_WIN32_H
#define NUV_TESTS_E2E_DRIVER_BOX_HOOK_WIN32_H

// The property of a box that holds its icon, as a BoxIcon; a box without it
// was not seen by the hook.
#define kBoxIconProperty L"NuvBoxIcon"

// 0 is no property at all.
enum BoxIcon {
  kBoxIconNone = 1,
  kBoxIconInformation,
  kBoxIconWarning,
  kBoxIconError,
  kBoxIconQuestion,
  kBoxIconOther
};

#endif  // NUV_TESTS_E2E_DRIVER_BOX_HOOK_WIN32_H
