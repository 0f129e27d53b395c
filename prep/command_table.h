// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID lookup built from them, and the key label of each
// command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "byte_scan.h"

// Command IDs run from 0 to kCommandCount - 1.
enum { kCommandCount = 51 };

// A key combination, its symbol form and its key label hold at most
// kKeyTextSize - 1 bytes: the accelerator step passes over a longer one.
enum { kKeyTextSize = 100 };

// The browser's command names, indexed by command ID. The numbering is shared
// with the browser, so the IDs 33 to 46, which have no command, stay in the
// table with empty names.
extern const char* const CommandTable[kCommandCount];

// The key label of each command (Shift-JIS, zero-terminated), slot i for ID i,
// as the accelerator step found it; empty for a command without one.
extern char KeyLabelTable[kCommandCount][kKeyTextSize];

// Empties every slot of KeyLabelTable.
void clear_key_labels();

// Builds the lookup of command names (bytes, case-sensitive) to IDs from
// exactly the names of CommandTable, each entered in ID order with a later
// entry's ID replacing an earlier one's: every command maps to its ID, and
// the empty name, entered fourteen times, to 46. The lookup changes through
// this call only.
void fill_command_id_map();

// The lookup: an index of the names, hashed, which answers without building
// a string or a loop. It is built so that no two names share a slot, and
// every name is held as four words: one slot read and one compare answer
// whether a name is there. Inline, as the lookup runs for almost every line,
// whose names come in a random mix: a search that probed or compared byte by
// byte took its branches the wrong way half the time (bench: prep).
enum { kCommandIndexSize = 256 };  // a power of two, several times the names

// The |n| bytes of a name in four words, so that two names of one length
// have the same words only when they are the same: up to 32 bytes, words at
// 0, 8, 16 and n - 8 cover them all, and a shorter name overlaps itself (one
// to seven bytes go into the first word). A longer name gives words of some
// of its bytes, which no entry's length matches.
struct CommandWords {
  uint64_t word[4];
};
inline CommandWords command_words(const char* name, size_t n) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
  CommandWords words = {{0, 0, 0, 0}};
  if (n >= 8) {
    size_t last = n - 8;
    words.word[0] = load_word(bytes);
    words.word[1] = load_word(bytes + (last < 8 ? last : 8));
    words.word[2] = load_word(bytes + (last < 16 ? last : 16));
    words.word[3] = load_word(bytes + last);
  } else if (n >= 4) {
    uint32_t first, end;  // they meet or overlap
    memcpy(&first, bytes, 4);
    memcpy(&end, bytes + n - 4, 4);
    words.word[0] = (uint64_t)end << 32 | first;
  } else if (n > 0) {
    words.word[0] = (uint64_t)bytes[n - 1] << 16 | (uint64_t)bytes[n / 2] << 8 | bytes[0];
  }
  return words;
}

// A name in the index: its words, its length and its ID. Entry 0 is none,
// with a length no name has.
struct CommandEntry {
  CommandWords words;
  size_t length;
  int id;
};
extern CommandEntry CommandEntries[kCommandCount + 1];
// The entry of each slot, 0 for none.
extern unsigned char CommandIndex[kCommandIndexSize];
// The multiplier that spreads the names over the slots without two in one,
// found by fill_command_id_map.
extern uint64_t CommandIndexSeed;

// The slot of the name with |words| and |n| bytes: the top bits of one
// product of a word that each of its words reaches.
inline unsigned command_slot(const CommandWords& words, size_t n, uint64_t seed) {
  uint64_t mixed = words.word[0] ^ (words.word[1] * 0x9E3779B97F4A7C15u) ^
                   (words.word[2] + (words.word[3] << 1)) ^ n;
  return (unsigned)((mixed * seed) >> 56) & (kCommandIndexSize - 1);
}

// The ID of the |length| bytes at |name| by the lookup, or -1 for a name it
// does not hold.
inline int find_command_id(const char* name, size_t length) {
  CommandWords words = command_words(name, length);
  const CommandEntry& entry =
      CommandEntries[CommandIndex[command_slot(words, length, CommandIndexSeed)]];
  // One test of all the differences, and the answer from it by arithmetic:
  // known and unknown names come in a random mix.
  uint64_t differ = (entry.words.word[0] ^ words.word[0]) | (entry.words.word[1] ^ words.word[1]) |
                    (entry.words.word[2] ^ words.word[2]) | (entry.words.word[3] ^ words.word[3]) |
                    (uint64_t)(entry.length ^ length);
  return entry.id | -(int)(differ != 0);
}

// The ID of the |length| bytes at |name| by the lookup; 0 (the ID of
// CMD_NEW_BROWSER) for a name it does not hold, which is not added to it:
// an added name would answer 0 at every later lookup too, so no output can
// tell the difference, and a source of millions of distinct unknown names
// would otherwise grow it without bound.
inline int lookup_command_name(const char* name, size_t length) {
  int id = find_command_id(name, length);
  return id < 0 ? 0 : id;
}

#endif  // NUV_PREP_COMMAND_TABLE_H
