// The driver of nuvcheck, which tells which lines of nuvprep's sources
// nuvprep passes over, and why.
#ifndef NUV_CHECK_NUVCHECK_H
#define NUV_CHECK_NUVCHECK_H

// The caption of nuvcheck's message box.
extern const char kCheckCaption[];

// nuvcheck's exit statuses.
enum { kCheckNoProblems = 0, kCheckProblems = 1, kCheckNotDone = 2 };

// One whole run in the current directory: checks the four sources in
// nuvconfs. With |command_text| "--stdout" (blanks after it allowed) and a
// console to print to (always on POSIX), prints one line per finding there
// (Shift-JIS); otherwise writes the list to nuvconfs/nuvcheck.txt (UTF-8
// with a byte-order mark, CR LF), each finding as it is found, and shows the
// box: the information icon without problems, the warning icon with some or
// when the list could not be written. Without a nuvconfs folder, one box
// (kMsgNoConfigFolder with its full path) and nothing else. Returns
// kCheckProblems when a finding is a problem, kCheckNotDone when there is no
// nuvconfs folder or the list could not be written or printed, else
// kCheckNoProblems.
int run_nuvcheck(const char* command_text);

#endif  // NUV_CHECK_NUVCHECK_H
