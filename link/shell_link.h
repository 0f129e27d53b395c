// The shell link object behind nuvlink's startup shortcut, a COM object of
// the Windows shell. Windows alone has it (shell_link_win32.cpp); the unit
// tests put a fake in its place. Paths and text are UTF-8, as everywhere.
#ifndef NUV_LINK_SHELL_LINK_H
#define NUV_LINK_SHELL_LINK_H

// Each call answers 1 only for complete success (S_OK); every other outcome,
// S_FALSE included, is 0.
struct ShellLink;
struct PersistFile;

// Enters a single-threaded COM apartment; its outcome is not examined.
void com_initialize();
// Leaves the apartment entered by com_initialize.
void com_uninitialize();
// Creates a shell link object into |*link|: 1, or 0 (|*link| then null).
int create_shell_link(ShellLink** link);
int link_set_path(ShellLink* link, const char* path);
int link_set_arguments(ShellLink* link, const char* arguments);
int link_set_working_directory(ShellLink* link, const char* directory);
// Asks the link for its persist interface into |*persist|: 1, or 0.
int link_query_persist(ShellLink* link, PersistFile** persist);
// Saves the link beside |path| and puts it in place of the file there in one
// step; on failure no new file is left, the old one stays, and
// last_system_error tells why.
int persist_save(PersistFile* persist, const char* path);
void persist_release(PersistFile* persist);
void link_release(ShellLink* link);

#endif  // NUV_LINK_SHELL_LINK_H
