// The checks of nuvcheck: each line of nuvprep's four sources read and
// classified as nuvprep reads and classifies it, and a finding for each line
// that nuvprep passes over or compiles into something the user probably did
// not mean.
#ifndef NUV_CHECK_SOURCE_CHECK_H
#define NUV_CHECK_SOURCE_CHECK_H

#include <stddef.h>

#include <string>
#include <vector>

#include "accel.h"
#include "bar.h"
#include "menu.h"
#include "source_text.h"

// The four sources, in the order nuvprep compiles them.
enum SourceKind { kAccelSource, kMenuSource, kToolbarSource, kAddressbarSource };
enum { kSourceCount = 4 };

// The name of a source: "accel", "menu", "toolbar", "addressbar".
const char* source_name(SourceKind source);

enum FindingKind {
  // every source
  kFindMissing,        // the file cannot be opened
  kFindEmpty,          // the file holds no line
  kFindLongLine,       // a line of more than 8191 bytes, read in pieces
  kFindNotSjis,        // bytes that are no Shift-JIS text
  kFindUtf8,           // a line of a Shift-JIS source that reads as UTF-8 (the first one)
  kFindReadUtf8,       // a note: saved as UTF-8, every character converted
  kFindReadUtf16,      // a note: saved as UTF-16, every character converted
  kFindLostUtf8,       // saved as UTF-8, characters without a Shift-JIS form became "?"
  kFindLostUtf16,      // saved as UTF-16, the same
  kFindOddUtf16,       // UTF-16 with an odd number of bytes: nothing is compiled
  kFindLoneSurrogate,  // UTF-16 with a surrogate without its partner: the same
  kFindEndOfText,      // a 0x1A byte with more bytes after it, which are never read
  kFindNulByte,        // a NUL byte, which ends the line for nuvprep
  // the lines of every kind
  kFindNoEquals,        // no "=" where the line needs one
  kFindEmptyPart,       // an "=" with nothing before or after it
  kFindUnknownCommand,  // a command name the browser does not know
  kFindFullWidthSpace,  // a full-width space in a name or a key
  kFindTab,             // a TAB in a name or a key
  kFindBlankInName,     // a space inside a name
  kFindLeadingBlank,    // a line that begins with a blank: the name holds it
  // accel.user
  kFindNotModifier,    // a word before the key that is no modifier word
  kFindTooManyWords,   // more than four words: the ones after the fourth are ignored
  kFindKeyTooLong,     // a combination of kKeyTextSize bytes or more
  kFindKeyTaken,       // a combination already bound to another command
  kFindBoundAgain,     // a note: a command bound before (the menu shows the last key)
  kFindFullWidthPlus,  // a full-width "＋" in a key
  kFindBlankAfterKey,  // blanks after the key, which the key then holds
  kFindBlankInKey,     // blanks around a "+" of a key
  // menu.user
  kFindNotMenuLine,   // no "=", and none of "{", "}", "-"
  kFindMenuEnds,      // a "}" at the top level with lines after it
  kFindUnclosed,      // a "{" never closed
  kFindEmptySubmenu,  // a "{" closed right away
  kFindBraceByte,     // a Shift-JIS character whose second byte reads as the "{" or "}"
  kFindLabelIndent,   // a label that begins with a full-width space
  kFindYenByte,       // a label whose last character ends in the byte 0x5C
  // toolbar.user, addressbar.user
  kFindFieldCount,     // not three, four or five fields
  kFindFieldsMissing,  // three fields, which make no button, for a known command
  kFindUnknownKind,    // a kind of button that is none of the known ones
  kFindHeader          // a first line unlike the samples' header, before a button
};

struct Finding {
  SourceKind source;
  unsigned long line;  // counted as nuvprep reads: a long line's pieces share one; 0 for the file
  FindingKind kind;
  // The offending text: the source's text in Shift-JIS, a control byte or
  // a byte that is no Shift-JIS shown as \t, \r, \n or \xHH; at most
  // kFindingTextLimit bytes.
  std::string text;
  std::string suggestion;  // what was probably meant (a command name, a key), or empty
};

// Where the findings of the checks go, one at a time as they are found.
class FindingSink {
 public:
  virtual ~FindingSink() {}
  virtual void add(const Finding& finding) = 0;
};

// A sink that keeps every finding, for the tests and the fuzzer.
class FindingVector : public FindingSink {
 public:
  explicit FindingVector(std::vector<Finding>* findings) : findings_(findings) {}
  void add(const Finding& finding) override { findings_->push_back(finding); }

 private:
  std::vector<Finding>* findings_;
};

// |length| bytes at |text| as a finding shows them (see Finding::text), cut
// to |limit| bytes, never inside a character or an escape, and then ending
// in "...".
std::string finding_text(const char* text, size_t length, size_t limit);

// Offending texts longer than this are cut (never inside a double-byte
// character) and end in "...": a whole 8191-byte line helps nobody in a list.
enum { kFindingTextLimit = 120 };

// The message of a finding of |kind| (Shift-JIS, messages.h).
const char* finding_message(FindingKind kind);

// 1 when findings of |kind| are notes: worth knowing, but what the bundled
// sources do on purpose, so they are no problem.
int finding_is_note(FindingKind kind);

// Checks the source |source| at |path| (its encoding decided and its text
// read through the line reader of nuvprep's steps, as nuvprep reads it, and
// once more for the 0x1A byte) and hands its findings to |sink| as they are
// found: a line's own in the order of its lines, the one about a whole block
// when the block ends, the one about the whole file first. Needs
// the command lookup filled (fill_command_id_map).
void check_source(SourceKind source, const char* path, FindingSink* sink);
// The same, appending to |findings|.
void check_source(SourceKind source, const char* path, std::vector<Finding>* findings);

// The checks of one source, fed the lines of the reading that compiles it
// (nuvprep, through LineReader::watch) or of check_source's own, so that
// both see the same findings.
struct SourceChecks;

// Starts checking the source |source| in |encoding| (|converted| its
// Shift-JIS form when it is not Shift-JIS): its findings go to |sink| as
// they are found, the one about the encoding first; with |problems| they are
// only counted there instead, notes left out, and none is made (nuvprep's
// count: no memory grows with the source, no suggestion is looked for).
// Needs the command lookup filled (fill_command_id_map).
SourceChecks* start_source_checks(SourceKind source, FindingSink* sink, unsigned long* problems,
                                  SourceEncoding encoding, const ConvertedSource* converted);

// Checks the bytes of the line that reader_line gave (|length| bytes at
// |line|, a NUL after them, |text_length| before its first NUL); |line| is
// left as it is. The line then waits, before the reader gives the next one,
// for its classification: from the step that made it (check_accel_line,
// check_menu_line, check_bar_line) or, where no step classifies it, from
// the checks themselves (check_line_itself).
void check_source_line(SourceChecks* checks, const char* line, size_t length, size_t text_length);

// Has |reader| give every line it reads to |checks| (check_source_line).
void watch_with_checks(LineReader* reader, SourceChecks* checks);

// The checks of the waiting line, classified by the checks themselves: a
// line that no step classifies (all of nuvcheck's own reading, a bar's
// header, the lines after the end of a menu).
void check_line_itself(SourceChecks* checks);

// The checks of the waiting line of accel.user, menu.user or a bar source
// that the step classified as |kind| into |parts|; |line| is the line as
// the classifier left it. One classification a line serves both.
void check_accel_line(SourceChecks* checks, const char* line, AccelLineKind kind,
                      const AccelLine& parts);
void check_menu_line(SourceChecks* checks, const char* line, MenuLineKind kind,
                     const MenuLine& parts);
void check_bar_line(SourceChecks* checks, const char* line, BarLineKind kind, const BarLine& parts);

// Ends the checks after the last line, |text_after_end| when the reading
// stopped at a 0x1A byte with more bytes after it, and frees |checks|.
void end_source_checks(SourceChecks* checks, int text_after_end);

// The kind of the source named |name| ("accel", ...) in |*source|: 1, or 0
// when no source has that name.
int source_kind_named(const char* name, SourceKind* source);

// Checks the four sources in nuvconfs below the current directory, in
// nuvprep's order, filling the command lookup first.
void check_all_sources(FindingSink* sink);

// The known command name nearest to |name| when one is close (an edit
// distance, A to Z folded, of at most a quarter of that command name's
// length), the first in table order among equals; null otherwise.
const char* nearest_command(const char* name);

#endif  // NUV_CHECK_SOURCE_CHECK_H
