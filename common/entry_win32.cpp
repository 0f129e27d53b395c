// The Windows entry point: a GUI-subsystem program that opens no window.
#include <windows.h>

#include "entry.h"

// The text is taken from GetCommandLineA rather than from WinMain's argument,
// whose computation differs between C runtimes.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return tool_main(command_text_after_program(GetCommandLineA()));
}
