// The Windows entry point: a GUI-subsystem program that opens no window.
#include <windows.h>

#include <string>

#include "entry.h"
#include "wide_win32.h"

// The text is taken from GetCommandLineW, the process's own UTF-16 command
// line: WinMain's argument and GetCommandLineA are in the ANSI code page,
// which loses every character it lacks.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const wchar_t* line = GetCommandLineW();
  std::string text = utf8_from_wide(line, wcslen(line));
  return tool_main(command_text_after_program(text.c_str()));
}
