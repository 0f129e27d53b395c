// The console on Windows: the console of the process that started a GUI
// program, or the file or pipe its standard output was sent to.
#include <windows.h>

#include <vector>

#include "platform.h"
#include "wide_win32.h"

// A GUI program has no console of its own; started from one, it can print
// there after attaching. One started by an editor or a script gets its
// standard output as a pipe or a file and needs no console.
int attach_parent_console(int asked) {
  if (!asked) return 0;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) return 1;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  return out != NULL && out != INVALID_HANDLE_VALUE;
}

int write_console(const char* text, size_t length) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == NULL || out == INVALID_HANDLE_VALUE) {
    // The attached console is not always set as standard output.
    out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      NULL, OPEN_EXISTING, 0, NULL);
    if (out == INVALID_HANDLE_VALUE) return 0;
  }
  if (length == 0) return 1;
  DWORD mode;
  if (GetConsoleMode(out, &mode)) {
    // A console shows UTF-16 whatever its output code page is.
    int units = MultiByteToWideChar(kShiftJis, 0, text, (int)length, NULL, 0);
    if (units <= 0) return 0;
    std::vector<wchar_t> wide((size_t)units);
    MultiByteToWideChar(kShiftJis, 0, text, (int)length, wide.data(), units);
    DWORD written = 0;
    return WriteConsoleW(out, wide.data(), (DWORD)units, &written, NULL) && written == (DWORD)units;
  }
  // A file or a pipe gets the Shift-JIS bytes, the ANSI code page's text.
  DWORD written = 0;
  return WriteFile(out, text, (DWORD)length, &written, NULL) && written == (DWORD)length;
}
