// The lines and the box of nuvcheck's findings.
#include "finding_list.h"

#include <string.h>

#include "compile_step.h"
#include "messages.h"
#include "platform.h"
#include "sjis.h"
#include "unicode.h"

std::string finding_line(const Finding& finding, size_t text_limit) {
  std::string line = kConfigFolder;
  line += kPathSeparator;
  line += source_name(finding.source);
  line += ".user:";
  if (finding.line != 0) line += std::to_string(finding.line) + ":";
  line += " ";
  line += finding_message(finding.kind);
  if (!finding.text.empty()) {
    std::string text = finding.text;
    if (text.size() > text_limit) {
      size_t cut = text_limit;
      // The byte at cut - 1 is the last one kept. If it is a lead byte, its trail byte would be
      // lost, so it goes too: with a limit of 40 and a lead byte at index 39, 39 bytes stay. The
      // dots come on top of the limit, and |text_limit| must be at least 1 here.
      if (sjis_byte_class(text.c_str(), text.c_str() + cut - 1) == 1) --cut;
      text.resize(cut);
      text += "...";
    }
    line += " " + text;
  }
  if (!finding.suggestion.empty()) {
    line += " (";
    line += finding.suggestion;
    line += "?)";
  }
  return line;
}

std::string list_line(const Finding& finding) {
  // The finding's text is Shift-JIS throughout: its control bytes and
  // stray bytes are escaped.
  std::string sjis = finding_line(finding, kFindingTextLimit);
  // The text was cut before this conversion, so its limit counts Shift-JIS bytes, not UTF-8 ones.
  return utf8_from_sjis(sjis.data(), sjis.size()) + "\r\n";
}

size_t problem_count(const std::vector<Finding>& findings) {
  size_t count = 0;
  for (const Finding& finding : findings) {
    if (!finding_is_note(finding.kind)) ++count;
  }
  return count;
}

void keep_for_box(BoxFindings* box, const Finding& finding) {
  bool note = finding_is_note(finding.kind);
  std::vector<Finding>* kept = note ? &box->notes : &box->problems;
  if (kept->size() < kBoxFindings) kept->push_back(finding);
  // Counted even when the list is full: box_text takes the number of findings left out from these
  // counts.
  ++(note ? box->note_count : box->problem_count);
}

std::string box_text(const BoxFindings& box, const char* list_path, int list_written) {
  size_t total = box.problem_count + box.note_count;
  std::string text;
  if (box.problem_count == 0) {
    text = kMsgCheckNoProblems;
  } else {
    text = std::to_string(box.problem_count) + " " + kMsgCheckFound;
  }
  if (total == 0 && list_written) return text;
  // Each finding starts with its own line feed, so this one leaves an empty line above the first.
  if (total != 0) text += "\n";
  // The problems are what the user came for: the notes get what is left.
  size_t shown = 0;
  for (const std::vector<Finding>* kept : {&box.problems, &box.notes}) {
    for (const Finding& finding : *kept) {
      // Leaves the inner loop only; a full box stops again at the first note. With 7 problems and
      // 5 notes, 3 notes are shown and 2 findings counted as the rest.
      if (shown == kBoxFindings) break;
      text += "\n" + finding_line(finding, kBoxTextLimit);
      ++shown;
    }
  }
  if (total > shown) {
    text += "\n";
    text += kMsgCheckMoreBefore + std::to_string(total - shown) + kMsgCheckMoreAfter;
  }
  text += "\n\n";
  text += list_written ? kMsgCheckListIn : kMsgCheckListFailed;
  text += list_path;
  return text;
}

std::string box_text(const std::vector<Finding>& findings, const char* list_path,
                     int list_written) {
  BoxFindings box;
  for (const Finding& finding : findings) keep_for_box(&box, finding);
  return box_text(box, list_path, list_written);
}
