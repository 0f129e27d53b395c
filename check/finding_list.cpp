// The lines and the box of nuvcheck's findings.
#include "finding_list.h"

#include <string.h>

#include "messages.h"
#include "sjis.h"

std::string finding_line(const Finding& finding, size_t text_limit) {
  std::string line = "nuvconfs/";
  line += source_name(finding.source);
  line += ".user:";
  if (finding.line != 0) line += std::to_string(finding.line) + ":";
  line += " ";
  line += finding_message(finding.kind);
  if (!finding.text.empty()) {
    std::string text = finding.text;
    if (text.size() > text_limit) {
      size_t cut = text_limit;
      if (sjis_byte_class(text.c_str(), text.c_str() + cut - 1) == 1) --cut;
      text.resize(cut);
      text += "...";
    }
    line += " " + text;
  }
  if (finding.suggestion != NULL) {
    line += " (";
    line += finding.suggestion;
    line += "?)";
  }
  return line;
}

size_t problem_count(const std::vector<Finding>& findings) {
  size_t count = 0;
  for (const Finding& finding : findings) {
    if (!finding_is_note(finding.kind)) ++count;
  }
  return count;
}

std::string box_text(const std::vector<Finding>& findings, const char* list_path,
                     int list_written) {
  size_t problems = problem_count(findings);
  std::string text;
  if (problems == 0) {
    text = kMsgCheckNoProblems;
  } else {
    text = std::to_string(problems) + " " + kMsgCheckFound;
  }
  if (findings.empty() && list_written) return text;
  if (!findings.empty()) text += "\n";
  for (size_t i = 0; i < findings.size() && i < kBoxFindings; ++i) {
    text += "\n" + finding_line(findings[i], kBoxTextLimit);
  }
  if (findings.size() > kBoxFindings) {
    text += "\n";
    text +=
        kMsgCheckMoreBefore + std::to_string(findings.size() - kBoxFindings) + kMsgCheckMoreAfter;
  }
  text += "\n\n";
  text += list_written ? kMsgCheckListIn : kMsgCheckListFailed;
  text += list_path;
  return text;
}
