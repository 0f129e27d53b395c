// nuvboxhook.dll: loaded by Windows into the program that nuvdriver starts
// (a hook on its thread), it reads the icon of each message box from the
// box's static icon control once the box is set up, and leaves it on the
// box as the property kBoxIconProperty, which nuvdriver reads. An icon
// handle means something only in the process that loaded it, so the
// comparison with the system's icons is made here.
#include <windows.h>

#include "box_hook_win32.h"

namespace {

// The icon control of a message box (stc1 in dlgs.h).
const int kIconControl = 0x0440;

BoxIcon icon_of(HWND box) {
  HICON icon = reinterpret_cast<HICON>(SendDlgItemMessageW(box, kIconControl, STM_GETICON, 0, 0));
  if (icon == NULL) return kBoxIconNone;
  // The system's icons by number: IDI_INFORMATION and the others are
  // ANSI resource names unless UNICODE is defined.
  static const struct {
    WORD id;
    BoxIcon icon;
  } kSystemIcons[] = {
      {32516, kBoxIconInformation},  // IDI_INFORMATION, IDI_ASTERISK
      {32515, kBoxIconWarning},      // IDI_WARNING, IDI_EXCLAMATION
      {32513, kBoxIconError},        // IDI_ERROR, IDI_HAND
      {32514, kBoxIconQuestion},     // IDI_QUESTION
  };
  for (const auto& system : kSystemIcons) {
    if (icon == LoadIconW(NULL, MAKEINTRESOURCEW(system.id))) return system.icon;
  }
  return kBoxIconOther;
}

bool is_dialog(HWND hwnd) {
  wchar_t class_name[16];
  return GetClassNameW(hwnd, class_name, 16) > 0 && lstrcmpW(class_name, L"#32770") == 0;
}

}  // namespace

// After the dialog's WM_INITDIALOG, where the message box sets its icon,
// and before the box is shown.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    nuv_box_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (message->message == WM_INITDIALOG && is_dialog(message->hwnd)) {
      SetPropW(message->hwnd, kBoxIconProperty,
               reinterpret_cast<HANDLE>(static_cast<INT_PTR>(icon_of(message->hwnd))));
    }
  }
  return CallNextHookEx(NULL, code, wparam, lparam);
}
