// nuvdriver: starts one program, records and dismisses every message box it
// shows, and returns the program's exit code. Used by the end-to-end tests.
//
//   nuvdriver.exe <record-file> <work-dir> <command-line> [--hold <file>]
//                 [--hold-shared <file>] [--release-after <ms>] [--kill-after <ms>]
//                 [--pause <file>] [--local-app-data <folder>]
//
// The boxes of programs that the program starts are recorded and dismissed
// too (their icons are "unread": the hook is on the program's thread only).
//
// --hold keeps <file> open without sharing while the program runs, as
// another program holding it would; --hold-shared keeps it open sharing
// reading and writing but not its removal or renaming, as a viewer may (it
// opens for writing, and nothing can be renamed over it); --release-after
// lets the held file go <ms> milliseconds after the program started, as a
// virus scanner or another run would after a moment; --kill-after ends
// the program with TerminateProcess after <ms> milliseconds, wherever it is
// (exit code 254); --pause starts the program suspended, writes its process id (decimal)
// into <file> and lets it run once <file> is gone, so that a test can plant
// files under the names the program will choose.
// --local-app-data starts the program with %LOCALAPPDATA% at <folder>
// (Wine sets it from the prefix's profile, whatever the Unix side says).
//
// The record file receives, for each box in the order shown, the caption and
// the text as the program's ANSI code page bytes, then the text as it stands
// in the box (UTF-16) in UTF-8, then the box's icon ("information",
// "warning", "error", "question", "other", "none", or "unread" when
// nuvboxhook.dll did not see the box), each written as
// "<decimal length>:<bytes>", and a LF after the four. The ANSI form maps
// what the code page lacks to look-alikes; the UTF-8 form is what the user
// reads. The icon is read inside the program by nuvboxhook.dll, from the
// driver's own folder, hooked on the program's thread before it runs.
// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <tlhelp32.h>

#include "box_hook_win32.h"

namespace {

// Exit codes of the driver's own failures; the tools themselves return 0.
// Wine hands only the low 8 bits of an exit code to the Unix parent.
enum {
  kExitUsage = 250,
  kExitRecordFile = 251,
  kExitStart = 252,
  kExitTimeout = 253,
  kExitKilled = 254,
};

const DWORD kTimeoutMs = 60000;
const DWORD kPollMs = 5;

struct BoxSearch {
  DWORD pid;
  HWND found;
};

// Whether the process |pid| was started by |root|, directly or through
// others (a batch file's cmd.exe starting a tool with "start /wait").
bool started_by(DWORD pid, DWORD root) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  // A few generations at most; the walk also ends on a loop of reused ids.
  for (int depth = 0; depth < 8 && !found && pid != 0; ++depth) {
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ProcessID == pid) {
        parent = entry.th32ParentProcessID;
        break;
      }
    }
    found = parent == root;
    pid = parent;
  }
  CloseHandle(snapshot);
  return found;
}

BOOL CALLBACK find_message_box(HWND hwnd, LPARAM param) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
  char class_name[16];
  if (GetClassNameA(hwnd, class_name, sizeof class_name) == 0) return TRUE;
  if (strcmp(class_name, "#32770") != 0) return TRUE;
  // The dialog exists before its controls get their texts; it is shown only
  // after WM_INITDIALOG, so a visible box has its caption and message.
  if (!IsWindowVisible(hwnd)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid && !started_by(pid, search->pid)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

HWND message_box_of(DWORD pid) {
  BoxSearch search = {pid, NULL};
  EnumWindows(find_message_box, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void write_field(FILE* record, const char* bytes) {
  size_t length = strlen(bytes);
  fprintf(record, "%u:", static_cast<unsigned>(length));
  fwrite(bytes, 1, length, record);
}

// The name of the icon that nuvboxhook.dll left on |box|.
const char* icon_name(HWND box) {
  switch (reinterpret_cast<INT_PTR>(GetPropW(box, kBoxIconProperty))) {
    case kBoxIconNone:
      return "none";
    case kBoxIconInformation:
      return "information";
    case kBoxIconWarning:
      return "warning";
    case kBoxIconError:
      return "error";
    case kBoxIconQuestion:
      return "question";
    case kBoxIconOther:
      return "other";
  }
  return "unread";
}

// Hooks nuvboxhook.dll, beside the driver, on |thread|: the hook, or null.
HHOOK hook_boxes(DWORD thread) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return NULL;
  wchar_t* slash = wcsrchr(path, L'\\');
  if (slash == NULL || (size_t)(slash + 1 - path) + 15 > MAX_PATH) return NULL;
  wcscpy(slash + 1, L"nuvboxhook.dll");
  HMODULE library = LoadLibraryW(path);
  if (library == NULL) return NULL;
  HOOKPROC hook =
      reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "nuv_box_hook")));
  return hook == NULL ? NULL : SetWindowsHookExW(WH_CALLWNDPROCRET, hook, library, thread);
}

// Milliseconds left before |deadline| (a GetTickCount value), 0 when past.
DWORD time_left(DWORD deadline) {
  DWORD now = GetTickCount();
  return static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
}

// Writes the id of the suspended |process| into |pause| and waits until the
// file is gone (at most kTimeoutMs): true, or false when the file cannot be
// written or stays.
bool pause_until_gone(const wchar_t* pause, DWORD process) {
  FILE* file = _wfopen(pause, L"wb");
  if (file == NULL) return false;
  fprintf(file, "%lu", static_cast<unsigned long>(process));
  if (fclose(file) != 0) return false;
  DWORD deadline = GetTickCount() + kTimeoutMs;
  while (GetFileAttributesW(pause) != INVALID_FILE_ATTRIBUTES) {
    if (time_left(deadline) == 0) return false;
    Sleep(kPollMs);
  }
  return true;
}

int drive(const wchar_t* record_path, const wchar_t* work_dir, const wchar_t* command_line,
          DWORD kill_after, const wchar_t* pause, HANDLE* held, DWORD release_after) {
  FILE* record = _wfopen(record_path, L"wb");
  if (record == NULL) {
    fwprintf(stderr, L"nuvdriver: cannot write %ls\n", record_path);
    return kExitRecordFile;
  }

  // CreateProcessW may write into its command-line argument.
  size_t length = wcslen(command_line);
  wchar_t* line = new wchar_t[length + 1];
  memcpy(line, command_line, (length + 1) * sizeof(wchar_t));
  STARTUPINFOW startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // Suspended until the hook is on its thread, so that no box is missed.
  BOOL started = CreateProcessW(NULL, line, NULL, NULL, FALSE, CREATE_SUSPENDED, NULL, work_dir,
                                &startup, &process);
  delete[] line;
  if (!started) {
    fwprintf(stderr, L"nuvdriver: cannot start %ls (error %lu)\n", command_line,
             static_cast<unsigned long>(GetLastError()));
    fclose(record);
    return kExitStart;
  }
  HHOOK hook = hook_boxes(process.dwThreadId);
  if (hook == NULL) {
    fwprintf(stderr, L"nuvdriver: cannot hook nuvboxhook.dll (error %lu); icons are unread\n",
             static_cast<unsigned long>(GetLastError()));
  }
  if (pause != NULL && !pause_until_gone(pause, process.dwProcessId)) {
    fwprintf(stderr, L"nuvdriver: cannot pause with %ls\n", pause);
    TerminateProcess(process.hProcess, kExitStart);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    fclose(record);
    return kExitStart;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);

  DWORD started_at = GetTickCount();
  DWORD deadline = started_at + kTimeoutMs;
  bool killed = false;
  HWND box = NULL;  // the box answered last, until it is gone
  bool timed_out = false;
  for (;;) {
    if (box != NULL && !IsWindow(box)) box = NULL;
    if (box == NULL) {
      HWND found = message_box_of(process.dwProcessId);
      if (found != NULL) {
        char caption[1024];
        char text[16384];
        wchar_t wide[16384];
        char utf8[65536];
        caption[0] = '\0';
        text[0] = '\0';
        wide[0] = L'\0';
        utf8[0] = '\0';
        GetWindowTextA(found, caption, sizeof caption);
        GetDlgItemTextA(found, 0xFFFF, text, sizeof text);
        GetDlgItemTextW(found, 0xFFFF, wide, sizeof wide / sizeof wide[0]);
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, NULL, NULL);
        write_field(record, caption);
        write_field(record, text);
        write_field(record, utf8);
        write_field(record, icon_name(found));
        fputc('\n', record);
        fflush(record);
        PostMessageA(found, WM_COMMAND, IDOK, 0);
        box = found;
      }
    }
    if (*held != INVALID_HANDLE_VALUE && release_after != INFINITE &&
        GetTickCount() - started_at >= release_after) {
      CloseHandle(*held);
      *held = INVALID_HANDLE_VALUE;
    }
    if (kill_after != INFINITE && GetTickCount() - started_at >= kill_after) {
      TerminateProcess(process.hProcess, kExitKilled);
      WaitForSingleObject(process.hProcess, INFINITE);
      killed = true;
      break;
    }
    DWORD left = time_left(deadline);
    if (left == 0) {
      timed_out = true;
      break;
    }
    if (WaitForSingleObject(process.hProcess, left < kPollMs ? left : kPollMs) == WAIT_OBJECT_0) {
      break;
    }
  }

  DWORD exit_code = 0;
  if (timed_out) {
    fwprintf(stderr, L"nuvdriver: %ls still runs after %lu s; ended it\n", command_line,
             static_cast<unsigned long>(kTimeoutMs / 1000));
    TerminateProcess(process.hProcess, kExitTimeout);
    WaitForSingleObject(process.hProcess, INFINITE);
    exit_code = kExitTimeout;
  } else if (killed) {
    exit_code = kExitKilled;
  } else {
    GetExitCodeProcess(process.hProcess, &exit_code);
  }
  CloseHandle(process.hProcess);
  if (hook != NULL) UnhookWindowsHookEx(hook);
  fclose(record);
  return static_cast<int>(exit_code);
}

}  // namespace

// Arguments are taken from GetCommandLineW, not from main's char strings:
// those are in the ANSI code page and would lose characters that it lacks.
int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* hold = NULL;
  DWORD hold_sharing = 0;
  DWORD kill_after = INFINITE;
  DWORD release_after = INFINITE;
  const wchar_t* pause = NULL;
  bool usage = args == NULL || count < 4;
  for (int i = 4; !usage && i < count; i += 2) {
    if (i + 1 >= count) {
      usage = true;
    } else if (wcscmp(args[i], L"--hold") == 0) {
      hold = args[i + 1];
    } else if (wcscmp(args[i], L"--hold-shared") == 0) {
      hold = args[i + 1];
      hold_sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    } else if (wcscmp(args[i], L"--release-after") == 0) {
      release_after = wcstoul(args[i + 1], NULL, 10);
    } else if (wcscmp(args[i], L"--kill-after") == 0) {
      kill_after = wcstoul(args[i + 1], NULL, 10);
    } else if (wcscmp(args[i], L"--pause") == 0) {
      pause = args[i + 1];
    } else if (wcscmp(args[i], L"--local-app-data") == 0) {
      // The program inherits the driver's environment.
      SetEnvironmentVariableW(L"LOCALAPPDATA", args[i + 1]);
    } else {
      usage = true;
    }
  }
  if (usage) {
    fputs(
        "usage: nuvdriver <record-file> <work-dir> <command-line> [--hold <file>]"
        " [--hold-shared <file>] [--release-after <ms>] [--kill-after <ms>] [--pause <file>]"
        " [--local-app-data <folder>]\n",
        stderr);
    return kExitUsage;
  }
  HANDLE held = INVALID_HANDLE_VALUE;
  if (hold != NULL) {
    held = CreateFileW(hold, GENERIC_READ | GENERIC_WRITE, hold_sharing, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (held == INVALID_HANDLE_VALUE) {
      fwprintf(stderr, L"nuvdriver: cannot hold %ls\n", hold);
      return kExitStart;
    }
  }
  int result = drive(args[1], args[2], args[3], kill_after, pause, &held, release_after);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  LocalFree(args);
  return result;
}
