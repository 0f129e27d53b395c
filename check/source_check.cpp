// The checks of nuvcheck: nuvprep's own line reader and line classifiers,
// and what nuvcheck tells about what they decide.
#include "source_check.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <vector>

#include "accel.h"
#include "bar.h"
#include "byte_scan.h"
#include "command_table.h"
#include "compile_step.h"
#include "menu.h"
#include "messages.h"
#include "platform.h"
#include "sjis.h"
#include "source_text.h"
#include "tool_directory.h"
#include "unicode.h"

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
    case kFindReadUtf8:
      return kMsgCheckReadUtf8;
    case kFindReadUtf16:
      return kMsgCheckReadUtf16;
    case kFindLostUtf8:
      return kMsgCheckLostUtf8;
    case kFindLostUtf16:
      return kMsgCheckLostUtf16;
    case kFindOddUtf16:
      return kMsgCheckOddUtf16;
    case kFindLoneSurrogate:
      return kMsgCheckLoneSurrogate;
    case kFindFullWidthSpace:
      return kMsgCheckFullWidthSpace;
    case kFindTab:
      return kMsgCheckTab;
    case kFindBlankInName:
      return kMsgCheckBlankInName;
    case kFindLeadingBlank:
      return kMsgCheckLeadingBlank;
    case kFindFullWidthPlus:
      return kMsgCheckFullWidthPlus;
    case kFindBlankAfterKey:
      return kMsgCheckBlankAfterKey;
    case kFindBlankInKey:
      return kMsgCheckBlankInKey;
    case kFindLabelIndent:
      return kMsgCheckLabelIndent;
    case kFindYenByte:
      return kMsgCheckYenByte;
    case kFindFieldsMissing:
      return kMsgCheckFieldsMissing;
    case kFindUnknownKind:
      return kMsgCheckUnknownKind;
    case kFindHeader:
      return kMsgCheckHeader;
  }
  return "";
}

// The bundled accel.user binds two commands twice, on purpose: both keys
// work, and the menu shows the later one. A source converted without a loss
// compiles as its Shift-JIS form would.
int finding_is_note(FindingKind kind) {
  return kind == kFindBoundAgain || kind == kFindReadUtf8 || kind == kFindReadUtf16;
}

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

// The one of the |count| names at |names| nearest to |name| (see
// nearest_command), or null.
static const char* nearest_name(const char* name, const char* const* names, int count) {
  size_t length = strlen(name);
  const char* nearest = NULL;
  size_t nearest_distance = 0;
  for (int id = 0; id < count; ++id) {
    const char* command = names[id];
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

const char* nearest_command(const char* name) {
  return nearest_name(name, CommandTable, kCommandCount);
}

// Whether a name that the step's lookup answered |id| for, |known| when the
// lookup holds it, is a command's: the lookup holds every command's name
// and the empty one (ID 46, which has no command), so the name need not be
// compared again (bench: prep).
static int known_command(int id, int known) { return known && CommandTable[id][0] != '\0'; }

// --- Bytes ---------------------------------------------------------------------

static int is_sjis_single(unsigned char c) { return c < 0x80 || (c >= 0xA1 && c <= 0xDF); }

// The Shift-JIS test of eight bytes of a line at once, in lanes: a lane is
// one byte of |word|, lane 0 the first in the text (load_word_in_order).
// The lines of a Japanese menu mix ASCII and double-byte characters, and a
// walk that branches on each byte's kind mispredicts where they change
// (bench: prep). |*trail| is 0xFF when lane 0 ends a character begun before
// the word, else 0, and gets the same for the word after it; the high bit
// of each lane of the result is set where the byte makes the text no
// Shift-JIS; |*leads| gets 0xFF in the lanes that begin a double-byte
// character.
static inline uint64_t sjis_word_faults(uint64_t word, uint64_t* trail, uint64_t* leads) {
  const uint64_t ones = 0x0101010101010101u;
  // Each lane's low seven bits plus 0x80 - k reach its high bit when they
  // are k or more, with no carry into the next lane.
  const uint64_t low = word & 0x7F7F7F7F7F7F7F7Fu;
  // Bytes with the high bit whose bits 6 and 5 are equal: the lead bytes
  // (0x81 to 0x9F, 0xE0 to 0xFC) and 0x80, 0xFD to 0xFF, which lead
  // nothing, but give their fault wherever they would begin a character.
  const uint64_t lead_high = word & ~((word << 1) ^ (word << 2)) & 0x8080808080808080u;
  // 0xFD to 0xFF are no byte of a character.
  const uint64_t never = word & (low + 0x03 * ones);
  // 0x80 and 0xA0, the high bytes whose low bits but bit 5 are 0, end a
  // character only.
  const uint64_t ends_only = word & ~((low & 0x5F * ones) + 0x7F * ones);
  // The bytes that may end a character: the high ones (0xFD to 0xFF never
  // pass anyway) and ASCII from 0x40 (bit 6 set) but 0x7F.
  const uint64_t may_end = (word | (word << 1)) & ~(low + ones);
  // Lead bytes as whole lanes. In a run of them that follows any other byte
  // (or the trail byte that ends a character) the first begins a character,
  // the second ends it, and so on: 1 added at a run's first lane when that
  // lane is even carries through the run and clears it, which tells the
  // runs begun at even lanes from those begun at odd ones.
  // Each lead byte's 0x80 made 0x100 less 0x01: 0xFF in its lane.
  const uint64_t lead_lanes = (lead_high << 1) - (lead_high >> 7);
  const uint64_t run_starts = lead_lanes & ~((lead_lanes << 8) | *trail);
  const uint64_t from_even = lead_lanes & ~(lead_lanes + (run_starts & 0x0001000100010001u));
  // A run begun at an even lane begins characters at its even lanes, one
  // begun at an odd lane at its odd ones.
  const uint64_t begins = (lead_lanes & 0xFF00FF00FF00FF00u) ^ from_even;
  const uint64_t ends = (begins << 8) | *trail;
  *trail = begins >> 56;
  *leads = begins;
  // Where a character ends, a byte that may not end one; elsewhere, one that
  // only ends one: a select by |ends|.
  return never | (ends_only ^ (ends & (~may_end ^ ends_only)));
}

// 1 when the |length| bytes at |text| are Shift-JIS text, given that the
// first |ascii| of them (fewer than |length|) are ASCII. With |open_end|, a
// lead byte as the last byte passes: the line goes on in the next piece.
// A word of ASCII that ends no character is passed at once.
static int is_sjis(const unsigned char* text, size_t length, size_t ascii, int open_end) {
  uint64_t trail = 0;
  uint64_t faults = 0;
  uint64_t leads = 0;
  size_t i = ascii;
  for (; i + 8 < length; i += 8) {
    uint64_t word = load_word_in_order(text + i);
    if (trail == 0 && ascii_word(word)) continue;
    faults |= sjis_word_faults(word, &trail, &leads);
  }
  // The last one to eight bytes as the low lanes of a word, the lanes above
  // them 0: taken from the word that ends at the end, whose bytes before
  // them were looked at or are ASCII.
  size_t rest = length - i;
  uint64_t word = 0;
  if (length >= 8) {
    word = load_word_in_order(text + length - 8) >> (8 * (8 - rest));
  } else {
    for (size_t k = rest; k-- > 0;) word = word << 8 | text[i + k];
  }
  if (trail == 0 && ascii_word(word)) return (faults & 0x8080808080808080u) == 0;
  const uint64_t in_text = ~(uint64_t)0 >> (64 - 8 * rest);
  faults |= sjis_word_faults(word, &trail, &leads) & in_text;
  if ((faults & 0x8080808080808080u) != 0) return 0;
  // A lead byte last: its character goes on past the text.
  return (leads >> (8 * rest - 1) & 1) == 0 || open_end;
}

// 1 when the |length| bytes at |text| are well-formed UTF-8 holding at least
// one character beyond ASCII.
static int is_utf8_beyond_ascii(const unsigned char* text, size_t length) {
  int beyond = 0;
  for (size_t i = 0; i < length;) {
    if (text[i] < 0x80) {
      ++i;
      continue;
    }
    // A byte that begins no sequence is the common answer on a Shift-JIS
    // line, whose lead bytes 0x81 to 0x9F go on UTF-8 sequences (bench:
    // prep).
    if (text[i] < 0xC2 || text[i] > 0xF4) return 0;
    // decode_utf8 takes one byte for a sequence that is not well formed and
    // passes a surrogate's three-byte form, which no UTF-8 file holds.
    uint32_t code;
    size_t count = decode_utf8(text + i, length - i, &code);
    if (count == 1 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    beyond = 1;
    i += count;
  }
  return beyond;
}

static int is_blank_text(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ' && *text != '\t') return 0;
  }
  return 1;
}

// The full-width space "　" and plus "＋" of Shift-JIS.
static const char kFullWidthSpace[] = "\x81\x40";
static const char kFullWidthPlus[] = "\x81\x7b";

// --- Texts ---------------------------------------------------------------------

// The length of the character at |text| (|left| bytes to the end) as a
// finding shows it, and its form there in |shown|.
static size_t shown_character(const unsigned char* text, size_t left, std::string* shown) {
  unsigned char c = text[0];
  shown->clear();
  if (is_sjis_lead(c) && left >= 2 && is_sjis_trail(text[1])) {
    shown->assign(reinterpret_cast<const char*>(text), 2);
    return 2;
  }
  if (c >= 0x20 && c != 0x7F && is_sjis_single(c)) {
    shown->push_back((char)c);
  } else if (c == '\t') {
    *shown = "\\t";
  } else if (c == '\r') {
    *shown = "\\r";
  } else if (c == '\n') {
    *shown = "\\n";
  } else {
    static const char kHex[] = "0123456789abcdef";
    *shown = "\\x";
    shown->push_back(kHex[c >> 4]);
    shown->push_back(kHex[c & 15]);
  }
  return 1;
}

std::string finding_text(const char* text, size_t length, size_t limit) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  std::string whole;
  size_t fits = std::string::npos;  // the length of the characters that fit before "..."
  std::string shown;
  for (size_t i = 0; i < length;) {
    i += shown_character(bytes + i, length - i, &shown);
    if (fits == std::string::npos && whole.size() + shown.size() + 3 > limit) fits = whole.size();
    whole += shown;
    if (whole.size() > limit) return whole.substr(0, fits) + "...";
  }
  return whole;
}

// --- Findings ------------------------------------------------------------------

// One source being checked: where its findings go and the line at hand.
struct SourceCheck {
  SourceKind source;
  FindingSink* sink;             // null when the problems are only counted
  unsigned long* problems;       // counts the problems instead, or null
  unsigned long line;            // the number of the line at hand
  std::vector<Finding> at_line;  // the findings of the line at hand, given when it ends
};

// Counts a finding of |kind| where the problems are only counted.
static void count_problem(SourceCheck* check, FindingKind kind) {
  if (!finding_is_note(kind)) ++*check->problems;
}

static void add_made_finding(SourceCheck* check, unsigned long line, FindingKind kind,
                             const std::string& text, const std::string& suggestion = "") {
  if (check->problems != NULL) return count_problem(check, kind);
  Finding finding = {check->source, line, kind, text, suggestion};
  if (line == check->line) {
    check->at_line.push_back(finding);
  } else {
    check->sink->add(finding);
  }
}

static void add_finding(SourceCheck* check, unsigned long line, FindingKind kind, const char* text,
                        size_t length, const char* suggestion = NULL) {
  // A count needs no text, nor a string built (bench: prep).
  if (check->problems != NULL) return count_problem(check, kind);
  add_made_finding(check, line, kind, finding_text(text, length, kFindingTextLimit),
                   suggestion != NULL ? suggestion : "");
}

static void add_line_finding(SourceCheck* check, FindingKind kind, const char* text,
                             const char* suggestion = NULL) {
  if (check->problems != NULL) return count_problem(check, kind);
  add_finding(check, check->line, kind, text, strlen(text), suggestion);
}

// Hands over the findings of the line at hand: almost every line has none,
// and a count never keeps any (bench: prep).
static inline void end_line(SourceCheck* check) {
  if (check->at_line.empty()) return;
  for (const Finding& finding : check->at_line) check->sink->add(finding);
  check->at_line.clear();
}

// A line that split_key_value could not split: nothing when it is blank,
// else whether it lacks the "=" or has one at its start or end.
static void add_split_finding(SourceCheck* check, const char* line, FindingKind no_equals) {
  if (is_blank_text(line)) return;
  add_line_finding(check, strchr(line, '=') != NULL ? kFindEmptyPart : no_equals, line);
}

// --- Blanks --------------------------------------------------------------------

// What a name or a key holds that the user does not see.
struct Blanks {
  bool full_width_space;
  bool tab;
  bool space;
  bool full_width_plus;
  bool leading;   // a blank of any kind first
  bool trailing;  // a blank of any kind last
};

// The blanks of the zero-terminated |text|, and |text| without them (the
// full-width plus made "+") in |*cleaned| unless it is null: only a
// suggestion needs it, which a count never makes.
static Blanks find_blanks(const char* text, std::string* cleaned) {
  Blanks blanks = {};
  // Almost every name and key holds no byte that a blank or the full-width
  // space and plus (0x81 0x40, 0x81 0x7B) begin with (bench: prep).
  const char* at = text;
  while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\x81') ++at;
  if (*at == '\0') {
    if (cleaned != NULL) cleaned->assign(text);
    return blanks;
  }
  std::string unused;
  if (cleaned == NULL) cleaned = &unused;
  cleaned->clear();
  size_t length = strlen(text);
  bool last_blank = false;
  for (size_t i = 0; i < length;) {
    size_t size = is_sjis_lead((unsigned char)text[i]) && i + 1 < length ? 2 : 1;
    bool blank = true;
    if (size == 2 && memcmp(text + i, kFullWidthSpace, 2) == 0) {
      blanks.full_width_space = true;
    } else if (text[i] == '\t') {
      blanks.tab = true;
    } else if (text[i] == ' ') {
      blanks.space = true;
    } else {
      blank = false;
      if (size == 2 && memcmp(text + i, kFullWidthPlus, 2) == 0) {
        blanks.full_width_plus = true;
        cleaned->push_back('+');
      } else {
        cleaned->append(text + i, size);
      }
    }
    if (i == 0) blanks.leading = blank;
    last_blank = blank;
    i += size;
  }
  blanks.trailing = last_blank;
  return blanks;
}

// A command name that is no known one: named for the blanks it holds, with
// the command meant by the name without them, or as unknown, with the
// nearest command. Never suggests the name as written. |begins_line| for a
// name that begins its line, where blanks before it are an indent.
static void add_made_name_finding(SourceCheck* check, const char* name, bool begins_line) {
  std::string cleaned;
  Blanks blanks = find_blanks(name, &cleaned);
  const char* nearest = NULL;
  FindingKind kind = kFindUnknownCommand;
  if (blanks.full_width_space || blanks.tab || blanks.space) {
    nearest = nearest_command(cleaned.c_str());
    if (blanks.leading && begins_line) {
      kind = kFindLeadingBlank;
    } else if (blanks.full_width_space) {
      kind = kFindFullWidthSpace;
    } else if (blanks.tab) {
      kind = kFindTab;
    } else {
      kind = kFindBlankInName;
    }
  } else {
    nearest = nearest_command(name);
  }
  if (nearest != NULL && strcmp(nearest, name) == 0) nearest = NULL;
  add_line_finding(check, kind, name, nearest);
}

// add_made_name_finding where findings are made. Whatever the blanks make of
// it, the finding is one problem: nuvprep's count needs neither its kind nor
// a suggestion, the costly part, and counts it without a call (bench: prep).
static inline void add_name_finding(SourceCheck* check, const char* name, bool begins_line) {
  if (check->problems != NULL) return count_problem(check, kFindUnknownCommand);
  add_made_name_finding(check, name, begins_line);
}

// Whether each of the |length| bytes at |text| is ASCII from 0x21 to 0x7F:
// no blank, no double-byte character. Eight at a time, a byte below 0x21
// borrowing and one from 0x80 on having the high bit; a borrow goes only
// up from a byte that is below 0x21 itself.
static bool visible_ascii(const char* text, size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint64_t below = 0x2121212121212121u;
  if (length >= 8) {
    uint64_t marks = 0;
    for (size_t i = 0; i + 8 < length; i += 8) {
      uint64_t word = load_word(bytes + i);
      marks |= (word - below) | word;
    }
    // The last word ends at the end, over bytes looked at already.
    uint64_t word = load_word(bytes + length - 8);
    marks |= (word - below) | word;
    return (marks & 0x8080808080808080u) == 0;
  }
  if (length >= 4) {
    // Two four-byte words that meet or overlap: most keys are this short
    // (bench: prep).
    uint32_t first, last;
    memcpy(&first, bytes, 4);
    memcpy(&last, bytes + length - 4, 4);
    uint32_t marks = (first - 0x21212121u) | first | (last - 0x21212121u) | last;
    return (marks & 0x80808080u) == 0;
  }
  for (size_t i = 0; i < length; ++i) {
    if ((unsigned char)(bytes[i] - 0x21) >= 0x5F) return false;
  }
  return true;
}

// A key combination as written, |length| bytes at |key|, with blanks or a
// full-width plus in it: a finding that names them, suggesting the key
// without them; 1, or 0 when it holds none.
static int add_key_finding(SourceCheck* check, const char* key, size_t length) {
  // Almost every key is ASCII without a blank (bench: prep).
  if (visible_ascii(key, length)) return 0;
  std::string cleaned;
  Blanks blanks = find_blanks(key, check->problems == NULL ? &cleaned : NULL);
  FindingKind kind;
  if (blanks.full_width_space) {
    kind = kFindFullWidthSpace;
  } else if (blanks.tab) {
    kind = kFindTab;
  } else if (blanks.full_width_plus) {
    kind = kFindFullWidthPlus;
  } else if (blanks.space && blanks.trailing) {
    kind = kFindBlankAfterKey;
  } else if (blanks.space) {
    kind = kFindBlankInKey;
  } else {
    return 0;
  }
  add_line_finding(check, kind, key, cleaned.empty() || cleaned == key ? NULL : cleaned.c_str());
  return 1;
}

// 1 when the |length| bytes at |label| begin with a full-width space.
static int starts_with_full_width_space(const char* label, size_t length) {
  return length >= 2 && memcmp(label, kFullWidthSpace, 2) == 0;
}

// 1 when the last byte of the |length| bytes at |text| is the trail byte of
// a double-byte character.
static int ends_in_trail_byte(const char* text, size_t length) {
  // A trail byte follows a byte of 0x81 or more; only then is the text read
  // from its start.
  if (length < 2 || (unsigned char)text[length - 2] < 0x81) return 0;
  std::string zero_ended(text, length);
  return sjis_byte_class(zero_ended.c_str(), zero_ended.c_str() + length - 1) == 2;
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

// The command first bound to each symbol form of a source, in a table of
// its own: the standard map built a string and divided for every binding
// (bench: prep). The forms lie one after another in |forms|.
struct KeyTable {
  struct Slot {
    uint64_t word;  // the form's key_word
    size_t at;      // where the form starts in |forms|
    size_t length;
    int id;  // -1: free
  };
  std::vector<Slot> slots = std::vector<Slot>(256, Slot{0, 0, 0, -1});  // a power of two
  std::string forms;
  size_t used = 0;
};

// The |length| bytes at |form|, which eight zero bytes follow (as the
// accelerator step leaves a symbol form), in one word: all of them with the
// zeros after them, for a form of up to eight bytes (almost every one), so
// that the word and the length tell one such form from another; the first
// and the last eight of a longer one, which leaves the rest to be compared.
// One load whatever the length: the forms' lengths come in a random mix
// (bench: prep).
static uint64_t key_word(const char* form, size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(form);
  if (length > 8) return load_word(bytes) ^ (load_word(bytes + length - 8) * 31);
  return load_word(bytes);
}

// Where the search for a form with |word| and |length| starts: the high
// bits of a product, which every byte reaches, folded down.
static size_t key_hash(uint64_t word, size_t length) {
  uint64_t hash = (word + length) * 0x9E3779B97F4A7C15u;
  return (size_t)(hash ^ (hash >> 32));
}

// The slot that holds the |length| bytes at |form|, or the free slot where
// they would go; |word| is their key_word.
static inline KeyTable::Slot* find_key_slot(KeyTable* table, const char* form, size_t length,
                                            uint64_t word) {
  size_t mask = table->slots.size() - 1;
  for (size_t slot = key_hash(word, length) & mask;; slot = (slot + 1) & mask) {
    KeyTable::Slot& candidate = table->slots[slot];
    if (candidate.id < 0) return &candidate;
    if (candidate.word == word && candidate.length == length &&
        (length <= 8 || same_bytes(table->forms.data() + candidate.at, form, length))) {
      return &candidate;
    }
  }
}

// Binds the |length| bytes at |form|, with |word| their key_word, to |id| in
// |slot|, the free slot that find_key_slot gave for them.
static void add_key_form(KeyTable* table, KeyTable::Slot* slot, const char* form, size_t length,
                         uint64_t word, int id) {
  // At most half full, so that a search soon meets a free slot.
  if (2 * (table->used + 1) > table->slots.size()) {
    std::vector<KeyTable::Slot> old(table->slots.size() * 2, KeyTable::Slot{0, 0, 0, -1});
    old.swap(table->slots);
    for (const KeyTable::Slot& kept : old) {
      if (kept.id >= 0) {
        *find_key_slot(table, table->forms.data() + kept.at, kept.length, kept.word) = kept;
      }
    }
    slot = find_key_slot(table, form, length, word);
  }
  *slot = KeyTable::Slot{word, table->forms.size(), length, id};
  table->forms.append(form, length);
  ++table->used;
}

// The command that the |length| bytes at |form|, which eight zero bytes
// follow, are bound to: |id| when they are new, which binds them to it.
// Almost every form is bound already (a source names few keys): that answer
// takes no call (bench: prep).
static inline int bind_key(KeyTable* table, const char* form, size_t length, int id) {
  uint64_t word = key_word(form, length);
  KeyTable::Slot* slot = find_key_slot(table, form, length, word);
  if (slot->id >= 0) return slot->id;
  add_key_form(table, slot, form, length, word, id);
  return id;
}

class AccelChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    AccelLine parts;
    check_classified(check, classify_accel_line(line, length, &parts), parts, raw);
  }

  // The checks of a line that the accelerator step classified as |kind|
  // into |parts|.
  void check_classified(SourceCheck* check, AccelLineKind kind, const AccelLine& parts,
                        const char* raw) {
    // Almost every line is a binding, tested for first: a jump by the kind
    // went the wrong way often (bench: prep).
    if (kind != kAccelBinding) return check_other_line(check, kind, parts, raw);
    if (!check_name(check, parts)) return;
    add_key_finding(check, parts.label, parts.value_length);
    if (parts.words_dropped) add_line_finding(check, kFindTooManyWords, parts.label);
    if (bind_key(&keys_, parts.symbols, parts.symbols_length, parts.id) != parts.id) {
      add_line_finding(check, kFindKeyTaken, parts.label);
    }
    if (bound_[parts.id]) add_line_finding(check, kFindBoundAgain, parts.label);
    bound_[parts.id] = true;
  }

 private:
  // The checks of a line of any kind but kAccelBinding.
  static void check_other_line(SourceCheck* check, AccelLineKind kind, const AccelLine& parts,
                               const char* raw) {
    switch (kind) {
      case kAccelComment:
        return;
      case kAccelNoSplit:
        return add_split_finding(check, raw, kFindNoEquals);
      case kAccelEmptyPart:
        return add_line_finding(check, kFindEmptyPart, raw);
      case kAccelTooLong:
        return add_line_finding(check, kFindKeyTooLong, parts.value);
      case kAccelNotModifier:
        check_name(check, parts);
        // Blanks make a modifier word look like no modifier: they are the
        // cause to name.
        if (add_key_finding(check, parts.label, parts.value_length)) return;
        add_line_finding(
            check, kFindNotModifier,
            parts.bad_word != NULL && parts.bad_word[0] != '\0' ? parts.bad_word : parts.label);
        return;
      case kAccelBinding:
        return;
    }
  }

  // 1 when the line's command name is known; else a finding and 0.
  static int check_name(SourceCheck* check, const AccelLine& parts) {
    if (known_command(parts.id, parts.known)) return 1;
    add_name_finding(check, parts.key, true);
    return 0;
  }

  KeyTable keys_;  // symbol form to the command first bound to it
  bool bound_[kCommandCount] = {};
};

class MenuChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    MenuLine parts;
    check_classified(check, classify_menu_line(line, length, &parts), parts, raw);
  }

  // The checks of a line that the menu step classified as |kind| into
  // |parts|.
  void check_classified(SourceCheck* check, MenuLineKind kind, const MenuLine& parts,
                        const char* raw) {
    if (ended_at_ != 0) {
      // nuvprep reads no further; one finding at the "}" says so.
      if (flagged_end_ || kind == kMenuComment || kind == kMenuBlank) return;
      add_finding(check, ended_at_, kFindMenuEnds, "}", 1);
      flagged_end_ = true;
      return;
    }
    switch (kind) {
      case kMenuComment:
      case kMenuBlank:
        break;
      case kMenuSubmenuStart:
        // The "{" is a trail byte, which it can be, when a lead byte of the
        // label stands right before it (blanks are single bytes).
        if (parts.brace == parts.text + parts.length && parts.length > 0 &&
            sjis_byte_class(parts.text, parts.text + parts.length - 1) == 1) {
          add_line_finding(check, kFindBraceByte, raw);
        }
        check_label(check, parts.text, parts.length);
        has_entries();
        filled_.push_back(0);
        // A count needs neither line nor label: a menu nested deep stays
        // small in nuvprep (bench: prep, menu deep).
        if (check->problems == NULL) {
          open_.push_back(
              OpenBlock{check->line, finding_text(parts.text, parts.length, kFindingTextLimit)});
        }
        break;
      case kMenuBlockEnd:
        if (!filled_.empty()) {
          if (!filled_.back()) {
            add_made_finding(check, open_.empty() ? 0 : open_.back().line, kFindEmptySubmenu,
                             open_.empty() ? std::string() : open_.back().label);
          }
          filled_.pop_back();
          if (!open_.empty()) open_.pop_back();
        }
        break;
      case kMenuNoSplit:
        add_split_finding(check, parts.text, kFindNotMenuLine);
        break;
      case kMenuSeparator:
        has_entries();
        break;
      case kMenuReference:
        // ボ and マ end in the bytes of "{" and "}": a label and a name that
        // end in them make a reference of an item.
        if (ends_in_trail_byte(parts.key, parts.key_length) ||
            ends_in_trail_byte(parts.value, parts.value_length)) {
          add_line_finding(check, kFindBraceByte, raw);
        }
        check_label(check, parts.key, parts.key_length);
        has_entries();
        break;
      case kMenuItem:
        check_label(check, parts.key, parts.key_length);
        // The last byte first: the label is read from its start only when
        // it is the 0x5C (bench: prep).
        if (parts.key_length >= 2 && parts.key[parts.key_length - 1] == '\\' &&
            ends_in_trail_byte(parts.key, parts.key_length)) {
          add_line_finding(check, kFindYenByte, parts.key);
        }
        has_entries();
        if (!known_command(parts.id, parts.known)) {
          add_name_finding(check, parts.value, false);
        }
        break;
    }
    if (!menu_goes_on(kind, &open_blocks_)) ended_at_ = check->line;
  }

  void check_end(SourceCheck* check) override {
    for (size_t i = 0; i < filled_.size(); ++i) {
      add_made_finding(check, open_.empty() ? 0 : open_[i].line, kFindUnclosed,
                       open_.empty() ? std::string() : open_[i].label);
    }
  }

 private:
  struct OpenBlock {
    unsigned long line;
    std::string label;  // as a finding shows it
  };

  // The blanks before a label are passed over, but not a full-width one:
  // the menu shows it.
  static void check_label(SourceCheck* check, const char* label, size_t length) {
    if (starts_with_full_width_space(label, length)) {
      add_finding(check, check->line, kFindLabelIndent, label, length);
    }
  }

  void has_entries() {
    if (!filled_.empty()) filled_.back() = 1;
  }

  unsigned long long open_blocks_ = 0;  // as nuvprep counts them
  // The open sub-menus, innermost last: 1 when one has entries (bytes, not
  // the bits of vector<bool>, for the test on every entry: bench: prep).
  std::vector<unsigned char> filled_;
  std::vector<OpenBlock> open_;  // the same, where findings are made, not counted
  unsigned long ended_at_ = 0;   // the line of the "}" that ended the menu
  bool flagged_end_ = false;
};

// The kinds of button the browser knows, as the bundled samples use them.
static constexpr const char* kButtonKinds[] = {"BUTTON", "DROPDOWN", "CHECK"};
enum { kButtonKindCount = sizeof kButtonKinds / sizeof kButtonKinds[0] };

// Each known kind has a length of its own, so a field's length picks the one
// kind it can be, without measuring the names on every button (bench: prep).
static_assert(std::char_traits<char>::length(kButtonKinds[0]) == 6 &&
                  std::char_traits<char>::length(kButtonKinds[1]) == 8 &&
                  std::char_traits<char>::length(kButtonKinds[2]) == 5,
              "is_button_kind picks a kind by its length");

// Whether the |length| bytes at |text|, which hold no NUL, are one of
// kButtonKinds.
static bool is_button_kind(const char* text, size_t length) {
  switch (length) {
    case 6:
      return same_bytes(kButtonKinds[0], text, 6);
    case 8:
      return same_bytes(kButtonKinds[1], text, 8);
    case 5:
      return same_bytes(kButtonKinds[2], text, 5);
  }
  return false;
}

class BarChecker : public LineChecker {
 public:
  void check_line(SourceCheck* check, char* line, size_t length, const char* raw) override {
    // The header is the browser's own: copied as it is, never classified.
    if (!header_seen_) {
      header_seen_ = true;
      const char* shipped = check->source == kToolbarSource ? "NUVTOOLBAR 1" : "NUVADDRESSBAR 1";
      if (strcmp(raw, shipped) != 0) {
        header_line_ = check->line;
        header_ = finding_text(raw, strlen(raw), kFindingTextLimit);
      }
      return;
    }
    BarLine parts;
    check_classified(check, classify_bar_line(line, length, &parts), parts, raw);
  }

  // The checks of a line after the header that the bar step classified as
  // |kind| into |parts|.
  void check_classified(SourceCheck* check, BarLineKind kind, const BarLine& parts,
                        const char* raw) {
    // A changed header matters where the line after it is a button: the
    // first line was probably meant as one too, or the header was edited.
    if (header_line_ != 0) {
      if (kind == kBarButton && check->line == header_line_ + 1) {
        add_made_finding(check, header_line_, kFindHeader, header_);
      }
      header_line_ = 0;
      header_.clear();
    }
    switch (kind) {
      case kBarComment:
        return;
      case kBarNoSplit:
        return add_split_finding(check, raw, kFindNoEquals);
      case kBarFieldCount:
        return add_line_finding(check, kFindFieldCount, raw);
      case kBarButton:
        break;
    }
    // Three fields carry the key as written, no ID: any name will do, but a
    // command's name there has probably lost a field.
    if (parts.count == 3) {
      if (known_command(parts.id, parts.known)) {
        add_line_finding(check, kFindFieldsMissing, raw);
      }
      return;
    }
    if (!known_command(parts.id, parts.known)) {
      add_name_finding(check, parts.key, true);
    }
    if (is_button_kind(parts.fields[3], parts.lengths[3])) return;
    std::string kind_text(parts.fields[3], parts.lengths[3]);
    add_finding(check, check->line, kFindUnknownKind, kind_text.data(), kind_text.size(),
                nearest_name(kind_text.c_str(), kButtonKinds, kButtonKindCount));
  }

 private:
  bool header_seen_ = false;
  unsigned long header_line_ = 0;  // the line of a header unlike the samples', until the next
  std::string header_;
};

// --- Reading -------------------------------------------------------------------

// The checks of the bytes themselves, for the piece of |length| bytes at
// |piece| (its line end left out) of the line at hand, |visible| bytes of it
// before its first NUL (its line end counted); |open_end| when the line goes
// on in the next piece; |ascii| the count of ASCII bytes it begins with
// before a NUL. |*utf8_told| once a line was found to read as UTF-8.
static void check_bytes(SourceCheck* check, const char* piece, size_t length, size_t visible,
                        size_t ascii, int open_end, bool* utf8_told) {
  // nuvprep takes a line as a zero-terminated string: a NUL hides the rest,
  // so only what comes before it is text to check.
  if (visible < length) {
    add_finding(check, check->line, kFindNulByte, piece, visible);
    length = visible;
    open_end = 0;
  }
  // Almost every line is ASCII, which both tests below pass, and so does
  // the ASCII before a line's first other byte (bench: prep).
  if (ascii == length) return;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(piece) + ascii;
  // The first byte beyond ASCII tells most Shift-JIS lines from UTF-8
  // (see is_utf8_beyond_ascii) before any call (bench: prep).
  if (!*utf8_told && bytes[0] >= 0xC2 && bytes[0] <= 0xF4 &&
      is_utf8_beyond_ascii(bytes, length - ascii)) {
    add_finding(check, check->line, kFindUtf8, piece, length);
    *utf8_told = true;
  } else if (!is_sjis(reinterpret_cast<const unsigned char*>(piece), length, ascii, open_end)) {
    add_finding(check, check->line, kFindNotSjis, piece, length);
  }
}

// The finding about a source's encoding, once for the file.
static void check_encoding(SourceCheck* check, SourceEncoding encoding,
                           const ConvertedSource& converted) {
  bool utf8 = encoding == kSourceUtf8;
  if (converted.lost_line_count == 0) {
    add_finding(check, 0, utf8 ? kFindReadUtf8 : kFindReadUtf16, "", 0);
    return;
  }
  std::string lines;
  for (unsigned long line : converted.lost_lines) {
    if (!lines.empty()) lines += ", ";
    lines += std::to_string(line);
  }
  if (converted.lost_line_count > converted.lost_lines.size()) {
    lines += std::string(" ") + kMsgCheckMoreBefore +
             std::to_string(converted.lost_line_count - converted.lost_lines.size()) +
             kMsgCheckMoreAfter;
  }
  add_made_finding(check, 0, utf8 ? kFindLostUtf8 : kFindLostUtf16, lines);
}

// The checks of one source between its lines: the state that
// check_source_line carries from one piece of a line to the next.
struct SourceChecks {
  SourceCheck check;
  std::unique_ptr<LineChecker> checker;
  std::unique_ptr<char[]> work;  // the line for the classifiers, which cut it
  // The line before it without its line end, for the findings; in a count
  // only made for a line that the checks classify themselves.
  std::unique_ptr<char[]> raw;
  // The reader that gives the lines (watch_with_checks), or null.
  LineReader* reader;
  // The line waiting for its classification, as reader_line gave it; null
  // when the reader did not give it, a plain line (see set_plain_watch).
  const char* waiting;
  size_t waiting_length;
  size_t waiting_text_length;
  int ends_line;  // it ends in its LF
  int pieces;
  int continued;        // the piece at hand goes on a line begun by the one before
  int split_character;  // the piece before ended in the lead byte of a character
  int flagged_long;     // the line at hand has its long-line finding
  bool utf8_told;       // a line was found to read as UTF-8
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

SourceChecks* start_source_checks(SourceKind source, FindingSink* sink, unsigned long* problems,
                                  SourceEncoding encoding, const ConvertedSource* converted) {
  SourceChecks* checks = new SourceChecks;
  checks->check.source = source;
  checks->check.sink = problems != NULL ? NULL : sink;
  checks->check.problems = problems;
  checks->check.line = 1;
  if (source == kAccelSource) {
    checks->checker.reset(new AccelChecker);
  } else if (source == kMenuSource) {
    checks->checker.reset(new MenuChecker);
  } else {
    checks->checker.reset(new BarChecker);
  }
  checks->work.reset(new char[kLineBufferSize]);
  checks->raw.reset(new char[kLineBufferSize]);
  checks->raw[0] = '\0';
  checks->reader = NULL;
  checks->waiting = NULL;
  checks->waiting_length = 0;
  checks->waiting_text_length = 0;
  checks->ends_line = 0;
  checks->pieces = 0;
  checks->continued = 0;
  checks->split_character = 0;
  checks->flagged_long = 0;
  // A converted text is Shift-JIS by its making, whatever UTF-8 it may look like.
  checks->utf8_told = encoding != kSourceSjis;
  if (encoding != kSourceSjis) check_encoding(&checks->check, encoding, *converted);
  return checks;
}

// Whether the reader gives the checks its plain lines (LineReader::watch):
// a count needs nothing of them but that they end the line, which the checks
// take from a line not given (bench: prep), unless they go on a long line,
// which has the long line's findings to make; findings need each line's text.
static void set_plain_watch(SourceChecks* checks) {
  if (checks->reader == NULL) return;
  checks->reader->watch_plain = checks->check.problems == NULL || checks->continued;
}

// The line's own text, its line end left out, as the findings show it.
static void keep_raw(SourceChecks* checks) {
  char* raw = checks->raw.get();
  memcpy(raw, checks->waiting, checks->waiting_length + 1);
  strip_line_end(raw, checks->waiting_text_length);
}

// The checks of check_source_line's bytes for a line that is not whole ASCII
// without a NUL (given |ascii|, the count of ASCII bytes it begins with
// before a NUL) or that goes on a line begun by the piece before.
static void check_line_bytes(SourceChecks* checks, const char* line, size_t length,
                             size_t text_length_as_string, size_t text_length, size_t ascii,
                             int full) {
  SourceCheck& check = checks->check;
  int ends_line = checks->ends_line;
  if (checks->continued && !checks->flagged_long && !(length == 1 && ends_line)) {
    // The cause of what the line's pieces gave comes first.
    if (check.problems != NULL) {
      add_finding(&check, check.line, kFindLongLine, "", 0);
    } else {
      Finding long_line = {
          check.source, check.line, kFindLongLine,
          finding_text(checks->raw.get(), strlen(checks->raw.get()), kFindingTextLimit), ""};
      check.at_line.insert(check.at_line.begin(), long_line);
    }
    checks->flagged_long = 1;
  }
  // A character cut by the limit is the long line's finding, not a byte
  // that is no Shift-JIS; a lead byte without its trail byte is one.
  size_t skip = 0;
  if (checks->continued && checks->split_character) {
    if (text_length > 0 && is_sjis_trail((unsigned char)line[0])) {
      skip = 1;
      size_t visible = text_length_as_string < text_length ? text_length_as_string : text_length;
      ascii = visible == 0
                  ? 0
                  : ascii_prefix(reinterpret_cast<const unsigned char*>(line) + 1, visible - 1);
    } else {
      add_finding(&check, check.line, kFindNotSjis, checks->raw.get(), strlen(checks->raw.get()));
    }
  }
  check_bytes(&check, line + skip, text_length - skip, text_length_as_string - skip, ascii, full,
              &checks->utf8_told);
  checks->split_character = full && sjis_byte_class(line, line + length - 1) == 1;
}

void check_source_line(SourceChecks* checks, const char* line, size_t length,
                       size_t text_length_as_string) {
  int ends_line = line[length - 1] == '\n';
  checks->waiting = line;
  checks->waiting_length = length;
  checks->waiting_text_length = text_length_as_string;
  checks->ends_line = ends_line;
  size_t text_length = ends_line ? length - 1 : length;
  // The limit cut the line here: the next piece is the same line.
  int full = !ends_line && length == kLineLimit - 1;
  // The bytes before a NUL are what the checks of the bytes look at: one
  // pass over them for the ASCII that almost every line is, whole, and
  // which no check finds anything in (bench: prep).
  size_t visible = text_length_as_string < text_length ? text_length_as_string : text_length;
  size_t ascii = ascii_prefix(reinterpret_cast<const unsigned char*>(line), visible);
  if (ascii != text_length || checks->continued) {
    check_line_bytes(checks, line, length, text_length_as_string, text_length, ascii, full);
  } else {
    checks->split_character = 0;  // an ASCII byte is no lead byte
  }
  if (checks->continued != full) {
    checks->continued = full;
    set_plain_watch(checks);
  }
  if (checks->check.problems == NULL) keep_raw(checks);
}

// check_source_line for a line that the reader found to end in its LF and to
// hold nothing but ASCII without a NUL, which no check of its bytes finds
// anything in: only what the line's classification needs (bench: prep).
static void check_plain_line(SourceChecks* checks, const char* line, size_t length) {
  checks->waiting = line;
  checks->waiting_length = length;
  checks->waiting_text_length = length;
  checks->ends_line = 1;
  checks->split_character = 0;
  if (checks->check.problems == NULL) keep_raw(checks);
}

// What follows the checks of the waiting line; one that the reader did not
// give is a plain line, which ends in its LF.
static inline void end_waiting_line(SourceChecks* checks) {
  ++checks->pieces;
  if (checks->waiting == NULL || checks->ends_line) {
    end_line(&checks->check);
    ++checks->check.line;
    checks->flagged_long = 0;
  }
  checks->waiting = NULL;
}

void check_line_itself(SourceChecks* checks) {
  if (checks->waiting == NULL) {
    // A plain line that the reader did not give: the checks of its bytes
    // would have found nothing.
    check_plain_line(checks, checks->reader->unwatched_line, checks->reader->unwatched_length);
  }
  // The classifiers cut the line; the reader's stays as it was read.
  char* line = checks->work.get();
  memcpy(line, checks->waiting, checks->waiting_length + 1);
  if (checks->check.problems != NULL) keep_raw(checks);
  checks->checker->check_line(&checks->check, line, checks->waiting_text_length, checks->raw.get());
  end_waiting_line(checks);
}

// A count makes no text: the line as the classifier left it stands for the
// raw line, which it still is where the classifier found no "=" to split it
// at (the one place where a count looks at the raw line).
static const char* raw_or_line(const SourceChecks* checks, const char* line) {
  return checks->check.problems != NULL ? line : checks->raw.get();
}

void check_accel_line(SourceChecks* checks, const char* line, AccelLineKind kind,
                      const AccelLine& parts) {
  static_cast<AccelChecker*>(checks->checker.get())
      ->check_classified(&checks->check, kind, parts, raw_or_line(checks, line));
  end_waiting_line(checks);
}

void check_menu_line(SourceChecks* checks, const char* line, MenuLineKind kind,
                     const MenuLine& parts) {
  static_cast<MenuChecker*>(checks->checker.get())
      ->check_classified(&checks->check, kind, parts, raw_or_line(checks, line));
  end_waiting_line(checks);
}

void check_bar_line(SourceChecks* checks, const char* line, BarLineKind kind,
                    const BarLine& parts) {
  static_cast<BarChecker*>(checks->checker.get())
      ->check_classified(&checks->check, kind, parts, raw_or_line(checks, line));
  end_waiting_line(checks);
}

static void check_line_read(void* context, const char* line, size_t length, size_t text_length,
                            int plain) {
  SourceChecks* checks = static_cast<SourceChecks*>(context);
  // A piece that goes on a long line has the long line's findings to make.
  if (plain && !checks->continued) return check_plain_line(checks, line, length);
  check_source_line(checks, line, length, text_length);
}

void watch_with_checks(LineReader* reader, SourceChecks* checks) {
  reader->watch = checks != NULL ? check_line_read : NULL;
  reader->watch_context = checks;
  if (checks != NULL) {
    checks->reader = reader;
    set_plain_watch(checks);
  }
}

void end_source_checks(SourceChecks* checks, int text_after_end) {
  SourceCheck& check = checks->check;
  end_line(&check);
  // nuvprep's reading ends at a 0x1A byte, as a text stream of the Windows
  // runtime does; one with bytes after it hides them from nuvprep. It
  // stands on the line at hand.
  const unsigned long end_line_number = check.line;
  ++check.line;  // past every line: what comes now is about lines before
  checks->checker->check_end(&check);
  if (checks->pieces == 0) add_finding(&check, 0, kFindEmpty, "", 0);
  if (text_after_end) add_finding(&check, end_line_number, kFindEndOfText, "", 0);
  delete checks;
}

void check_source(SourceKind source, const char* path, FindingSink* sink) {
  SourceCheck check = {source, sink, NULL, 1, {}};
  FILE* file = open_source(path);
  if (file == NULL) {
    add_finding(&check, 0, kFindMissing, "", 0);
    return;
  }
  std::unique_ptr<LineReader> reader(new LineReader);
  SourceEncoding encoding;
  std::unique_ptr<ConvertedSource> converted(new ConvertedSource);
  if (!start_source(reader.get(), path, &file, &encoding, converted.get())) {
    if (file != NULL) close_file(file);
    // nuvprep compiles nothing of it.
    if (converted->broken_line != 0) {
      add_finding(&check, converted->broken_line,
                  converted->odd_length ? kFindOddUtf16 : kFindLoneSurrogate, "", 0);
      end_line(&check);
    } else {
      add_finding(&check, 0, kFindMissing, "", 0);
    }
    return;
  }
  // The same checks that nuvprep's steps count, fed by the same reading.
  SourceChecks* checks = start_source_checks(source, sink, NULL, encoding, converted.get());
  watch_with_checks(reader.get(), checks);
  char* line;
  size_t text_length;
  while (reader_line(reader.get(), &line, &text_length) > 0) check_line_itself(checks);
  end_source_checks(checks, reader->text_after_end);
  close_file(file);
}

void check_source(SourceKind source, const char* path, std::vector<Finding>* findings) {
  FindingVector sink(findings);
  check_source(source, path, &sink);
}

void check_all_sources(FindingSink* sink) {
  fill_command_id_map();
  for (int source = 0; source < kSourceCount; ++source) {
    const char* name = source_name((SourceKind)source);
    char path[kPathBufferSize];
    // The four names are short: the path always fits.
    if (!compose_path(path, "%s%c%s.user", kConfigFolder, kPathSeparator, name)) continue;
    check_source((SourceKind)source, path, sink);
  }
}
