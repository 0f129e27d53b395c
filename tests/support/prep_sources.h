// Small nuvprep sources that use every compile step, and the compiled files
// each must give, shared by the end-to-end tests of the native nuvprep and
// of nuvprep.exe under Wine, so that both programs are held to the same bytes.
#ifndef NUV_TESTS_SUPPORT_PREP_SOURCES_H
#define NUV_TESTS_SUPPORT_PREP_SOURCES_H

// The four compile steps, in the order nuvprep runs them.
const char* const kSteps[] = {"accel", "menu", "toolbar", "addressbar"};
enum { kStepCount = 4 };

// LF and CR LF mixed; the menu shows the accelerator's key label, and the
// bars give a four-field record (ending in the ID of CMD_GO, 25) and a
// three-field one (starting with the name as written) from a last line
// without line end.
#define ACCEL_USER "# keys\r\nCMD_NEW_TAB = CTRL+T\nCMD_FIND=ctrl+shift+f\r\n"
#define ACCEL_CONF "1\t^T\r\n11\t^+f\r\n"
// The menu's label: "file" in Shift-JIS katakana.
#define FILE_LABEL "\x83t\x83@\x83\x43\x83\x8b"
#define MENU_USER FILE_LABEL " {\r\n\tNew tab = CMD_NEW_TAB\r\n\t-\r\n\tQuit=CMD_QUIT\r\n}\r\n"
#define MENU_CONF "@\t" FILE_LABEL "\r\n>\tNew tab`CTRL+T\t1\r\n-\r\n>\tQuit`\t5\r\n.\r\n"
#define MENU_CONF_NO_LABELS "@\t" FILE_LABEL "\r\n>\tNew tab`\t1\r\n-\r\n>\tQuit`\t5\r\n.\r\n"
#define TOOLBAR_USER "toolbar 1\r\nCMD_GO = go.bmp, Go , 0,1\r\n"
#define TOOLBAR_CONF "toolbar 1\r\n1\tgo.bmp\tGo\t0\t25\r\n"
#define ADDRESSBAR_USER "address\nCMD_STOP = a,b,c"
#define ADDRESSBAR_CONF "address\r\nCMD_STOP\ta\tb\tc\r\n"

#endif  // NUV_TESTS_SUPPORT_PREP_SOURCES_H
