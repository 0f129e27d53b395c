// The checks of nuvcheck: nuvprep's own line reader and line classifiers,
// and what nuvcheck tells about what they decide.
#include "source_check.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "compile_step.h"
#include "menu.h"
#include "messages.h"
#include "platform.h"
#include "sjis.h"
#include "tool_directory.h"

const char* source_name(SourceKind source) {
  static const char* const names[kSourceCount] = {"accel", "menu", "toolbar", "addressbar"};
  return names[source];
}

const char* finding_message(FindingKind kind) {
  switch (kind) {
    case kFindMissing:
      return kMsgCheckMissing;
    case kFindEmpty:
      return kMsgCheckEmpty;
    case kFindLongLine:
      return kMsgCheckLongLine;
    case kFindNotSjis:
      return kMsgCheckNotSjis;
    case kFindUtf8:
      return kMsgCheckUtf8;
    case kFindEndOfText:
      return kMsgCheckEndOfText;
    case kFindNulByte:
      return kMsgCheckNulByte;
    case kFindNoEquals:
      return kMsgCheckNoEquals;
    case kFindEmptyPart:
      return kMsgCheckEmptyPart;
    case kFindUnknownCommand:
      return kMsgCheckUnknownCommand;
    case kFindNotModifier:
      return kMsgCheckNotModifier;
    case kFindTooManyWords:
      return kMsgCheckTooManyWords;
    case kFindKeyTooLong:
      return kMsgCheckKeyTooLong;
    case kFindKeyTaken:
      return kMsgCheckKeyTaken;
    case kFindBoundAgain:
      return kMsgCheckBoundAgain;
    case kFindNotMenuLine:
      return kMsgCheckNotMenuLine;
    case kFindMenuEnds:
      return kMsgCheckMenuEnds;
    case kFindUnclosed:
      return kMsgCheckUnclosed;
    case kFindEmptySubmenu:
      return kMsgCheckEmptySubmenu;
    case kFindBraceByte:
      return kMsgCheckBraceByte;
    case kFindFieldCount:
      return kMsgCheckFieldCount;
  }
  return "";
}

// The bundled accel.user binds two commands twice, on purpose: both keys
// work, and the menu shows the later one.
int finding_is_note(FindingKind kind) { return kind == kFindBoundAgain; }

// --- Names ---------------------------------------------------------------------

// The edit distance of |a| and |b| with A to Z folded, or |limit| + 1 when it
// is more than |limit|.
static size_t edit_distance(const char* a, size_t a_length, const char* b, size_t b_length,
                            size_t limit) {
  size_t gap = a_length > b_length ? a_length - b_length : b_length - a_length;
  if (gap > limit) return limit + 1;
  std::vector<size_t> row(b_length + 1);
  for (size_t j = 0; j <= b_length; ++j) row[j] = j;
  for (size_t i = 1; i <= a_length; ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b_length; ++j) {
      size_t above = row[j];
      size_t cost = fold_ascii_case(a[i - 1]) == fold_ascii_case(b[j - 1]) ? 0 : 1;
      size_t value = diagonal + cost;
      if (above + 1 < value) value = above + 1;
      if (row[j - 1] + 1 < value) value = row[j - 1] + 1;
      row[j] = value;
      diagonal = above;
      if (value < best) best = value;
    }
    if (best > limit) return limit + 1;  // no later row can do better
  }
  return row[b_length];
}

const char* nearest_command(const char* name) {
  size_t length = strlen(name);
  const char* nearest = NULL;
  size_t nearest_distance = 0;
  for (int id = 0; id < kCommandCount; ++id) {
    const char* command = CommandTable[id];
    size_t command_length = strlen(command);
    if (command_length == 0) continue;
    size_t limit = command_length / 4;
    size_t distance = edit_distance(name, length, command, command_length, limit);
    if (distance > limit) continue;
    if (nearest == NULL || distance < nearest_distance) {
      nearest = command;
      nearest_distance = distance;
    }
  }
  return nearest;
}

// A name the lookup turns into the ID of a command of that very name: not
// an unknown name (ID 0) nor the empty one (ID 46, which has no command).
static int known_command(const char* name, size_t length, int id) {
  return CommandTable[id][0] != '\0' && strlen(CommandTable[id]) == length &&
         memcmp(CommandTable[id], name, length) == 0;
}

// --- Bytes ---------------------------------------------------------------------

static int is_sjis_single(unsigned char c) { return c < 0x80 || (c >= 0xA1 && c <= 0xDF); }

// 1 when the |length| bytes at |text| are Shift-JIS text. With |open_end|,
// a lead byte as the last byte passes: the line goes on in the next piece.
static int is_sjis(const unsigned char* text, size_t length, int open_end) {
  for (size_t i = 0; i < length; ++i) {
    if (is_sjis_single(text[i])) continue;
    if (!is_sjis_lead(text[i])) return 0;
    if (i + 1 == length) return open_end;
    if (!is_sjis_trail(text[i + 1])) return 0;
    ++i;
  }
  return 1;
}

// 1 when the |length| bytes at |text| are well-formed UTF-8 holding at least
// one character beyond ASCII.
static int is_utf8_beyond_ascii(const unsigned char* text, size_t length) {
  int beyond = 0;
  for (size_t i = 0; i < length;) {
    unsigned char c = text[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t count;
    unsigned long code;
    if (c >= 0xC2 && c <= 0xDF) {
      count = 2, code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      count = 3, code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      count = 4, code = c & 0x07u;
    } else {
      return 0;
    }
    if (i + count > length) return 0;
    for (size_t k = 1; k < count; ++k) {
      if ((text[i + k] & 0xC0) != 0x80) return 0;
      code = code << 6 | (text[i + k] & 0x3Fu);
    }
    if ((count == 3 && code < 0x800) || (count == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return 0;
    }
    beyond = 1;
    i += count;
  }
  return beyond;
}

// 1 when none of the |length| bytes at |text| is above 0x7F, looked at
// eight at a time.
static int is_ascii(const unsigned char* text, size_t length) {
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    memcpy(&word, text + i, 8);
    if (word & 0x8080808080808080ull) return 0;
  }
  for (; i < length; ++i) {
    if (text[i] & 0x80) return 0;
  }
  return 1;
}

static int is_blank_text(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ' && *text != '\t') return 0;
  }
  return 1;
}

// --- Findings ------------------------------------------------------------------

// One source being checked: where its findings go and the line at hand.
struct SourceCheck {
  SourceKind source;
  std::vector<Finding>* findings;  // null when the findings are only counted
  unsigned long line;              // the number of the line at hand
  unsigned long* problems;         // counts the problems instead, or null
};

// |text| cut to kFindingTextLimit bytes, never inside a double-byte character.
static std::string finding_text(const char* text, size_t length) {
  if (length <= kFindingTextLimit) return std::string(text, length);
  size_t cut = kFindingTextLimit - 3;
  std::string head(text, cut);
  if (sjis_byte_class(head.c_str(), head.c_str() + cut - 1) == 1) head.resize(cut - 1);
  return head + "...";
}

static void add_finding(SourceCheck* check, unsigned long line, FindingKind kind, const char* text,
                        size_t length, const char* suggestion = NULL) {
  if (check->problems != NULL) {
    if (!finding_is_note(kind)) ++*check->problems;
    return;
  }
  check->findings->push_back(
      Finding{check->source, line, kind, finding_text(text, length), suggestion});
}

static void add_line_finding(SourceCheck* check, FindingKind kind, const char* text,
                             const char* suggestion = NULL) {
  add_finding(check, check->line, kind, text, strlen(text), suggestion);
}

static void add_unknown_command(SourceCheck* check, const char* name) {
  // A count needs no suggestion.
  add_line_finding(check, kFindUnknownCommand, name,
                   check->problems != NULL ? NULL : nearest_command(name));
}

// A line that split_key_value could not split: nothing when it is blank,
// else whether it lacks the "=" or has one at its start or end.
static void add_split_finding(SourceCheck* check, const char* line, FindingKind no_equals) {
  if (is_blank_text(line)) return;
  add_line_finding(check, strchr(line, '=') != NULL ? kFindEmptyPart : no_equals, line);
}

// --- The steps' lines ---------------------------------------------------------

// What the checks of one source keep from line to line.
class LineChecker {
 public:
  virtual ~LineChecker() {}
  // |line| as read (at most kLineBufferSize bytes, the classifier's to cut),
  // |length| bytes before its first NUL; |raw| the same line without its
  // line end, kept for the findings.
  virtual void check_line(SourceCheck* check, char* line, size_t length, const char* raw) = 0;
  virtual void check_end(SourceCheck* check) { (void)check; }
};

class AccelChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    switch (classify_accel_line(line, length, &parts_)) {
      case kAccelComment:
        return;
      case kAccelNoSplit:
        return add_split_finding(check, raw, kFindNoEquals);
      case kAccelEmptyPart:
        return add_line_finding(check, kFindEmptyPart, raw);
      case kAccelTooLong:
        return add_line_finding(check, kFindKeyTooLong, parts_.value);
      case kAccelNotModifier:
        check_name(check);
        add_line_finding(
            check, kFindNotModifier,
            parts_.bad_word != NULL && parts_.bad_word[0] != '\0' ? parts_.bad_word : parts_.label);
        return;
      case kAccelBinding:
        break;
    }
    if (!check_name(check)) return;
    if (parts_.words_dropped) add_line_finding(check, kFindTooManyWords, parts_.label);
    std::string symbols(parts_.symbols, parts_.symbols_length);
    auto taken = keys_.find(symbols);
    if (taken != keys_.end() && taken->second != parts_.id) {
      add_line_finding(check, kFindKeyTaken, parts_.label);
    } else if (taken == keys_.end()) {
      keys_.emplace(symbols, parts_.id);
    }
    if (bound_[parts_.id]) add_line_finding(check, kFindBoundAgain, parts_.label);
    bound_[parts_.id] = true;
  }

 private:
  // 1 when the line's command name is known; else a finding and 0.
  int check_name(SourceCheck* check) {
    if (known_command(parts_.key, strlen(parts_.key), parts_.id)) return 1;
    add_unknown_command(check, parts_.key);
    return 0;
  }

  AccelLine parts_;
  std::map<std::string, int> keys_;  // symbol form to the command first bound to it
  bool bound_[kCommandCount] = {};
};

class MenuChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    if (ended_at_ != 0) {
      // nuvprep reads no further; one finding at the "}" says so.
      if (flagged_end_) return;
      MenuLineKind kind = classify_menu_line(line, length, &parts_);
      if (kind == kMenuComment || kind == kMenuBlank) return;
      add_finding(check, ended_at_, kFindMenuEnds, "}", 1);
      flagged_end_ = true;
      return;
    }
    MenuLineKind kind = classify_menu_line(line, length, &parts_);
    switch (kind) {
      case kMenuComment:
      case kMenuBlank:
        break;
      case kMenuSubmenuStart: {
        // The "{" is the last byte of the raw line before its blanks.
        size_t end = strlen(raw);
        while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\t')) --end;
        if (end > 0 && sjis_byte_class(raw, raw + end - 1) == 2) {
          add_line_finding(check, kFindBraceByte, raw);
        }
        has_entries();
        open_.push_back(OpenBlock{check->line, finding_text(parts_.text, parts_.length), false});
        break;
      }
      case kMenuBlockEnd:
        if (!open_.empty()) {
          const OpenBlock& block = open_.back();
          if (!block.has_entries) {
            add_finding(check, block.line, kFindEmptySubmenu, block.label.data(),
                        block.label.size());
          }
          open_.pop_back();
        }
        break;
      case kMenuNoSplit:
        add_split_finding(check, parts_.text, kFindNotMenuLine);
        break;
      case kMenuSeparator:
      case kMenuReference:
        has_entries();
        break;
      case kMenuItem:
        has_entries();
        if (!known_command(parts_.value, parts_.value_length, parts_.id)) {
          add_unknown_command(check, parts_.value);
        }
        break;
    }
    if (!menu_goes_on(kind, &open_blocks_)) ended_at_ = check->line;
  }

  void check_end(SourceCheck* check) override {
    for (const OpenBlock& block : open_) {
      add_finding(check, block.line, kFindUnclosed, block.label.data(), block.label.size());
    }
  }

 private:
  struct OpenBlock {
    unsigned long line;
    std::string label;
    bool has_entries;
  };

  void has_entries() {
    if (!open_.empty()) open_.back().has_entries = true;
  }

  MenuLine parts_;
  unsigned long long open_blocks_ = 0;  // as nuvprep counts them
  std::vector<OpenBlock> open_;         // the same sub-menus, innermost last
  unsigned long ended_at_ = 0;          // the line of the "}" that ended the menu
  bool flagged_end_ = false;
};

class BarChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    // The header is the browser's own: copied as it is, never classified.
    if (!header_seen_) {
      header_seen_ = true;
      return;
    }
    switch (classify_bar_line(line, length, &parts_)) {
      case kBarComment:
        return;
      case kBarNoSplit:
        return add_split_finding(check, raw, kFindNoEquals);
      case kBarFieldCount:
        return add_line_finding(check, kFindFieldCount, raw);
      case kBarButton:
        break;
    }
    // Three fields carry the key as written, no ID: any name will do.
    if (parts_.count > 3 && !known_command(parts_.key, strlen(parts_.key), parts_.id)) {
      add_unknown_command(check, parts_.key);
    }
  }

 private:
  BarLine parts_;
  bool header_seen_ = false;
};

// --- Reading -------------------------------------------------------------------

// The checks of the bytes themselves, for the piece of |length| bytes at
// |piece| (its line end left out) of the line at hand; |open_end| when the
// line goes on in the next piece.
static void check_bytes(SourceCheck* check, const char* piece, size_t length, int open_end,
                        int first_piece_of_file) {
  // nuvprep takes a line as a zero-terminated string: a NUL hides the rest,
  // so only what comes before it is text to check.
  size_t visible = strlen(piece);
  if (visible < length) {
    add_finding(check, check->line, kFindNulByte, piece, visible);
    length = visible;
    open_end = 0;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(piece);
  // Most lines are ASCII, which is Shift-JIS and no UTF-8 beyond ASCII: one
  // quick look instead of two byte by byte (bench: prep, where nuvprep runs
  // these checks on every line it compiles).
  if (is_ascii(bytes, length)) return;
  int bom = first_piece_of_file && length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
            bytes[2] == 0xBF;
  if (bom || is_utf8_beyond_ascii(bytes, length)) {
    add_finding(check, check->line, kFindUtf8, piece, length);
  } else if (!is_sjis(bytes, length, open_end)) {
    add_finding(check, check->line, kFindNotSjis, piece, length);
  }
}

// Where the checks of one source stand between two lines.
struct SourceChecks {
  SourceCheck check;
  size_t first;  // the source's first finding
  std::unique_ptr<LineChecker> checker;
  std::unique_ptr<char[]> work;  // the line for the classifiers, which cut it
  std::unique_ptr<char[]> raw;   // the line without its line end, for the findings
  int pieces;
  int continued;         // the piece at hand goes on a line begun by the one before
  int split_character;   // the piece before ended in the lead byte of a character
  int flagged_long;      // the line at hand has its long-line finding
  size_t line_findings;  // where the line at hand's findings begin
};

int source_kind_named(const char* name, SourceKind* source) {
  for (int kind = 0; kind < kSourceCount; ++kind) {
    if (strcmp(name, source_name((SourceKind)kind)) == 0) {
      *source = (SourceKind)kind;
      return 1;
    }
  }
  return 0;
}

SourceChecks* start_source_checks(SourceKind source, std::vector<Finding>* findings,
                                  unsigned long* problems) {
  SourceChecks* checks = new SourceChecks;
  checks->check = SourceCheck{source, problems != NULL ? NULL : findings, 1, problems};
  checks->first = checks->check.findings != NULL ? findings->size() : 0;
  if (source == kAccelSource) {
    checks->checker.reset(new AccelChecker);
  } else if (source == kMenuSource) {
    checks->checker.reset(new MenuChecker);
  } else {
    checks->checker.reset(new BarChecker);
  }
  checks->work.reset(new char[kLineBufferSize]);
  checks->raw.reset(new char[kLineBufferSize]);
  checks->pieces = 0;
  checks->continued = 0;
  checks->split_character = 0;
  checks->flagged_long = 0;
  checks->line_findings = checks->first;
  return checks;
}

void check_source_line(SourceChecks* checks, const char* read, size_t length,
                       size_t text_length_as_string) {
  SourceCheck& check = checks->check;
  std::vector<Finding>* findings = check.findings;
  // The classifiers cut the line in place; the reading that gave it goes on
  // with its own bytes.
  char* line = checks->work.get();
  memcpy(line, read, length + 1);
  int ends_line = line[length - 1] == '\n';
  size_t text_length = ends_line ? length - 1 : length;
  // The limit cut the line here: the next piece is the same line.
  int full = !ends_line && length == kLineLimit - 1;
  if (checks->continued && !checks->flagged_long && !(length == 1 && ends_line)) {
    if (findings == NULL) {
      add_finding(&check, check.line, kFindLongLine, "", 0);
    } else {
      // The cause of what the line's pieces gave comes first.
      Finding long_line = {check.source, check.line, kFindLongLine,
                           finding_text(checks->raw.get(), strlen(checks->raw.get())), NULL};
      findings->insert(findings->begin() + (long)checks->line_findings, long_line);
    }
    checks->flagged_long = 1;
  }
  // A character cut by the limit is the long line's finding, not a byte
  // that is no Shift-JIS; a lead byte without its trail byte is one.
  size_t skip = 0;
  if (checks->continued && checks->split_character) {
    if (text_length > 0 && is_sjis_trail((unsigned char)line[0])) {
      skip = 1;
    } else {
      add_finding(&check, check.line, kFindNotSjis, checks->raw.get(), strlen(checks->raw.get()));
    }
  }
  check_bytes(&check, line + skip, text_length - skip, full, checks->pieces == 0);
  checks->split_character = full && sjis_byte_class(line, line + length - 1) == 1;
  memcpy(checks->raw.get(), line, length + 1);
  strip_line_end(checks->raw.get());
  checks->checker->check_line(&check, line, text_length_as_string, checks->raw.get());
  ++checks->pieces;
  checks->continued = full;
  if (ends_line) {
    ++check.line;
    checks->flagged_long = 0;
    if (findings != NULL) checks->line_findings = findings->size();
  }
}

void end_source_checks(SourceChecks* checks, int text_after_end) {
  SourceCheck& check = checks->check;
  checks->checker->check_end(&check);
  if (checks->pieces == 0) add_finding(&check, 0, kFindEmpty, "", 0);
  // nuvprep's reading ends at a 0x1A byte, as a text stream of the Windows
  // runtime does; one with bytes after it hides them from nuvprep. Its line
  // is the one the reading had come to.
  if (text_after_end) add_finding(&check, check.line, kFindEndOfText, "", 0);
  // Findings about blocks come when the blocks end: put every one in its
  // line's place.
  if (check.findings != NULL) {
    std::stable_sort(check.findings->begin() + (long)checks->first, check.findings->end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }
  delete checks;
}

void check_source(SourceKind source, const char* path, std::vector<Finding>* findings) {
  FILE* file = open_file(path, "rb");
  if (file == NULL) {
    SourceCheck check = {source, findings, 1, NULL};
    add_finding(&check, 0, kFindMissing, "", 0);
    return;
  }
  SourceChecks* checks = start_source_checks(source, findings);
  std::unique_ptr<LineReader> reader(new LineReader);
  reader_start(reader.get(), file);
  char* line;
  size_t length;
  size_t text_length_as_string;
  while ((length = reader_line(reader.get(), &line, &text_length_as_string)) > 0) {
    check_source_line(checks, line, length, text_length_as_string);
  }
  close_file(file);
  end_source_checks(checks, reader->text_after_end);
}

std::vector<Finding> check_all_sources() {
  fill_command_id_map();
  std::vector<Finding> findings;
  for (int source = 0; source < kSourceCount; ++source) {
    const char* name = source_name((SourceKind)source);
    char path[kPathBufferSize];
    // The four names are short: the path always fits.
    if (!compose_path(path, "%s%c%s.user", kConfigFolder, kPathSeparator, name)) continue;
    check_source((SourceKind)source, path, &findings);
  }
  return findings;
}
