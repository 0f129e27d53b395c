// The checks of nuvcheck: each line of nuvprep's four sources read and
// classified as nuvprep reads and classifies it, and a finding for each line
// that nuvprep passes over or compiles into something the user probably did
// not mean.
#ifndef NUV_CHECK_SOURCE_CHECK_H
#define NUV_CHECK_SOURCE_CHECK_H

#include <stddef.h>

#include <string>
#include <vector>

// The four sources, in the order nuvprep compiles them.
enum SourceKind { kAccelSource, kMenuSource, kToolbarSource, kAddressbarSource };
enum { kSourceCount = 4 };

// The name of a source: "accel", "menu", "toolbar", "addressbar".
const char* source_name(SourceKind source);

enum FindingKind {
  // every source
  kFindMissing,    // the file cannot be opened
  kFindEmpty,      // the file holds no line
  kFindLongLine,   // a line of more than 8191 bytes, read in pieces
  kFindNotSjis,    // bytes that are no Shift-JIS text
  kFindUtf8,       // text saved as UTF-8
  kFindEndOfText,  // a 0x1A byte with more bytes after it, which are never read
  kFindNulByte,    // a NUL byte, which ends the line for nuvprep
  // the lines of every kind
  kFindNoEquals,        // no "=" where the line needs one
  kFindEmptyPart,       // an "=" with nothing before or after it
  kFindUnknownCommand,  // a command name the browser does not know
  // accel.user
  kFindNotModifier,   // a word before the key that is no modifier word
  kFindTooManyWords,  // more than four words: the ones after the fourth are ignored
  kFindKeyTooLong,    // a combination of kKeyTextSize bytes or more
  kFindKeyTaken,      // a combination already bound to another command
  kFindBoundAgain,    // a note: a command bound before (the menu shows the last key)
  // menu.user
  kFindNotMenuLine,   // no "=", and none of "{", "}", "-"
  kFindMenuEnds,      // a "}" at the top level with lines after it
  kFindUnclosed,      // a "{" never closed
  kFindEmptySubmenu,  // a "{" closed right away
  kFindBraceByte,     // a Shift-JIS character whose second byte reads as the "{"
  // toolbar.user, addressbar.user
  kFindFieldCount  // not three, four or five fields
};

struct Finding {
  SourceKind source;
  unsigned long line;  // counted as nuvprep reads: a long line's pieces share one; 0 for the file
  FindingKind kind;
  std::string text;        // the offending text: bytes of the source, at most kFindingTextLimit
  const char* suggestion;  // the nearest command name for kFindUnknownCommand, or null
};

// Offending texts longer than this are cut (never inside a double-byte
// character) and end in "...": a whole 8191-byte line helps nobody in a list.
enum { kFindingTextLimit = 120 };

// The message of a finding of |kind| (Shift-JIS, messages.h).
const char* finding_message(FindingKind kind);

// 1 when findings of |kind| are notes: worth knowing, but what the bundled
// sources do on purpose, so they are no problem.
int finding_is_note(FindingKind kind);

// Checks the source |source| at |path| (read through the line reader of
// nuvprep's steps, as nuvprep reads it) and
// appends its findings to |findings| in the order of their lines. Needs
// CommandIdMap filled (fill_command_id_map).
void check_source(SourceKind source, const char* path, std::vector<Finding>* findings);

// The checks of one source, fed the lines of the reading that compiles it
// (nuvprep) or of nuvcheck's own, so that both see the same findings.
struct SourceChecks;

// Starts checking the source |source|: its findings go to |findings|; with
// |problems| they are only counted there instead, notes left out, and none
// is kept (nuvprep's count: no memory grows with the source). Needs
// CommandIdMap filled (fill_command_id_map).
SourceChecks* start_source_checks(SourceKind source, std::vector<Finding>* findings,
                                  unsigned long* problems = nullptr);

// Checks the line that reader_line gave (|length| bytes at |line|, a NUL
// after them, |text_length| before its first NUL); |line| is left as it is.
void check_source_line(SourceChecks* checks, const char* line, size_t length, size_t text_length);

// Ends the checks after the last line, |text_after_end| when the reading
// stopped at a 0x1A byte with more bytes after it; puts the findings in the
// order of their lines and frees |checks|.
void end_source_checks(SourceChecks* checks, int text_after_end);

// The kind of the source named |name| ("accel", ...) in |*source|: 1, or 0
// when no source has that name.
int source_kind_named(const char* name, SourceKind* source);

// Checks the four sources in nuvconfs below the current directory, in
// nuvprep's order, filling CommandIdMap first; the findings in that order.
std::vector<Finding> check_all_sources();

// The known command name nearest to |name| when one is close (an edit
// distance, A to Z folded, of at most a quarter of that command name's
// length), the first in table order among equals; null otherwise.
const char* nearest_command(const char* name);

#endif  // NUV_CHECK_SOURCE_CHECK_H
