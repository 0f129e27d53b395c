// The split between the platform's entry point and a tool.
#ifndef NUV_COMMON_ENTRY_H
#define NUV_COMMON_ENTRY_H

// Each program defines this: its whole run, given the command-line text (what
// follows the program's name and the blanks after it; UTF-8). Returns the
// process's exit code, 0.
int tool_main(const char* command_text);

// The command-line text in |command_line|, the whole line of a process as
// Windows gives it, in UTF-8 (every byte the rule looks at is ASCII, so it
// reads the same as on the UTF-16 line): the program's name, quoted or not, and every character
// of codes 1 to 32 after it are skipped. Trailing blanks stay. Points into
// |command_line|.
const char* command_text_after_program(const char* command_line);

#endif  // NUV_COMMON_ENTRY_H
