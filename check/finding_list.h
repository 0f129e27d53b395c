// How nuvcheck tells its findings: one line each, and the message box.
#ifndef NUV_CHECK_FINDING_LIST_H
#define NUV_CHECK_FINDING_LIST_H

#include <stddef.h>

#include <string>
#include <vector>

#include "source_check.h"

// The box shows this many findings and counts the rest; each one's text is
// cut to kBoxTextLimit bytes there, so that the box stays readable.
enum { kBoxFindings = 10, kBoxTextLimit = 40 };

// "nuvconfs<separator><source>.user:<line>: <message> <text> (<suggestion>?)"
// in Shift-JIS, without line end, the platform's path separator between the
// folder and the file: the line number left out for a finding about the
// whole file, the text when it is empty, the suggestion when there is none.
// The text is cut to |text_limit| bytes, never inside a double-byte
// character.
std::string finding_line(const Finding& finding, size_t text_limit);

// The line of the finding in nuvcheck.txt: finding_line in UTF-8, with the
// CR LF that ends it.
std::string list_line(const Finding& finding);

// The number of findings that are problems, notes left out.
size_t problem_count(const std::vector<Finding>& findings);

// What the box keeps of the findings, which are not kept themselves: the
// first kBoxFindings problems and notes, and how many there are.
struct BoxFindings {
  std::vector<Finding> problems;
  std::vector<Finding> notes;
  size_t problem_count = 0;
  size_t note_count = 0;
};

// Counts |finding| and keeps it when it is among the first of its sort.
void keep_for_box(BoxFindings* box, const Finding& finding);

// The text of the box: kMsgCheckNoProblems, or the number of problems; then
// the first kBoxFindings findings, problems before notes, and "ほか N 件"
// for the rest; then the list's path |list_path| after kMsgCheckListIn, or
// after kMsgCheckListFailed when |list_written| is 0. With no finding at all
// and the list written, kMsgCheckNoProblems alone.
std::string box_text(const BoxFindings& box, const char* list_path, int list_written);
// The same for the findings |findings|, in their order.
std::string box_text(const std::vector<Finding>& findings, const char* list_path, int list_written);

#endif  // NUV_CHECK_FINDING_LIST_H
