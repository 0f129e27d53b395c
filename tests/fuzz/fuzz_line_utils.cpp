// Fuzzes the line and field utilities on arbitrary lines in buffers of
// exactly their size: split_key_value, split_fields and the trims, each form
// that takes a length against the one that takes a zero-terminated string.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "line_utils.h"
#include "string_line_forms.h"

// A zero-terminated copy of |line| in a buffer of exactly its size.
static char* exact_copy(const std::string& line) {
  // One byte more than the text, for the zero, so a memory checker sees a read or write just past
  // it. The caller frees the copy.
  char* copy = (char*)malloc(line.size() + 1);
  fuzz_check(copy != nullptr, "the copy is had");
  memcpy(copy, line.c_str(), line.size() + 1);
  return copy;
}

// Whether |text| holds nothing but spaces from |from| up to |to|.
static bool only_spaces(const std::string& text, size_t from, size_t to) {
  // A start past the end counts as a failure, so a value that reached back over the separator is
  // caught; an empty range, from == to, passes.
  if (from > to) return false;
  for (size_t i = from; i < to; ++i) {
    if (text[i] != ' ') return false;
  }
  return true;
}

// Works out the split of |line| with std::string and holds the string form to it, then uses the
// string form as the reference for the length, in-place and text-only forms. |line| must hold no
// zero byte, or the two kinds of form would see different texts.
static void check_split_key_value(const std::string& line, char separator, size_t cut) {
  char* text = exact_copy(line);
  // Each output in a buffer exactly as large as the line.
  char* key = exact_copy(std::string(line.size(), 'K'));
  // The fills K and V show later whether a failed split wrote to its outputs. An empty line leaves
  // no room for a fill, hence the line.empty() exceptions below.
  char* value = exact_copy(std::string(line.size(), 'V'));
  int split = split_key_value(text, separator, key, value);

  std::string stripped = line;
  // The whole run of CR and LF goes before the separator is looked for, so with CR or LF as the
  // separator those at the end do not count.
  while (!stripped.empty() && (stripped.back() == '\r' || stripped.back() == '\n')) {
    stripped.pop_back();
  }
  size_t at = stripped.find(separator);
  // The size limit counts the line end too. With '=', "a=b" splits (at 1, 2 < 3), while "=b" (at
  // 0) and "a=" (2 < 2 fails) do not.
  bool want =
      line.size() < kLineTextSize && at != std::string::npos && at > 0 && at + 1 < stripped.size();
  fuzz_check(split == (want ? 1 : 0), "the line splits exactly when it has a key and a value");
  fuzz_check(strcmp(text, line.c_str()) == 0, "the line is left as it was");
  if (split) {
    std::string k = key, v = value;
    fuzz_check(k.size() <= line.size() && v.size() <= line.size(), "outputs fit the line");
    fuzz_check(k.empty() || k.back() != ' ', "the key has no trailing space");
    fuzz_check(v.empty() || v[0] != ' ', "the value has no leading space");
    fuzz_check(stripped.compare(0, k.size(), k) == 0, "the key begins the line");
    // For "ab  = c" the key is "ab" and at is 4, so bytes 2 and 3 must be spaces; the value is
    // "c", so byte 5 must be one too. A key or value of spaces alone comes out empty and still
    // passes.
    fuzz_check(only_spaces(stripped, k.size(), at), "only spaces follow the key");
    // The size is compared first because the subtraction would wrap if the value were longer than
    // the line.
    fuzz_check(stripped.size() >= v.size() &&
                   stripped.compare(stripped.size() - v.size(), v.size(), v) == 0,
               "the value ends the line");
    fuzz_check(only_spaces(stripped, at + 1, stripped.size() - v.size()),
               "only spaces come between the separator and the value");
  } else {
    fuzz_check(line.empty() || (key[0] == 'K' && value[0] == 'V'),
               "a line that does not split writes nothing");
  }
  // The length form, on the line and on its first |cut| bytes with the rest
  // of the line after them, agrees with the string form on the same bytes.
  for (size_t length : {line.size(), cut < line.size() ? cut : line.size()}) {
    std::string prefix = line.substr(0, length);
    char* want_key = exact_copy(std::string(line.size(), 'K'));
    char* want_value = exact_copy(std::string(line.size(), 'V'));
    // The string form needs a zero at |length|, so it gets its own copy of the prefix, while the
    // other forms get the full line and must stop by themselves.
    int want_split = split_key_value(prefix.c_str(), separator, want_key, want_value);
    char* key2 = exact_copy(std::string(line.size(), 'K'));
    char* value2 = exact_copy(std::string(line.size(), 'V'));
    size_t key_length = 0, value_length = 0;
    int split2 = split_key_value(text, length, separator, key2, &key_length, value2, &value_length);
    fuzz_check(split2 == want_split, "both forms split the same lines");
    char* in_place = exact_copy(line);
    char* value3 = nullptr;
    size_t key_length3 = 0, value_length3 = 0;
    int split3 = split_key_value_in_place(in_place, length, separator, &key_length3, &value3,
                                          &value_length3);
    fuzz_check(split3 == want_split, "the split in place splits the same lines");
    if (split3) {
      // The key starts where the line did, and strcmp also proves that a zero was written after
      // it.
      fuzz_check(strcmp(in_place, want_key) == 0 && key_length3 == strlen(want_key),
                 "the line in place is the key");
      fuzz_check(value3 > in_place && value3 + value_length3 <= in_place + length &&
                     strcmp(value3, want_value) == 0 && value_length3 == strlen(want_value),
                 "the value in place lies in the line and is the value");
    } else {
      fuzz_check(strcmp(in_place, line.c_str()) == 0 && value3 == nullptr,
                 "a line that does not split is left as it was");
    }
    // A text that ends in no CR or LF splits alike without the look for one.
    if (length == 0 || !is_line_end_byte(line[length - 1])) {
      char* text_only = exact_copy(line);
      char* value4 = nullptr;
      size_t key_length4 = 0, value_length4 = 0;
      int split4 =
          split_text_in_place(text_only, length, separator, &key_length4, &value4, &value_length4);
      // The results lie in two buffers, so the values are compared by their offsets; the memcmp
      // takes in the final zero and thus the cuts made by both splits.
      fuzz_check(split4 == split3 && memcmp(text_only, in_place, line.size() + 1) == 0 &&
                     key_length4 == key_length3 && value_length4 == value_length3 &&
                     (split4 ? value4 - text_only == value3 - in_place : value4 == nullptr),
                 "a text without a line end splits in place as the line does");
      free(text_only);
    }
    // A value that runs up to |length| needs its zero at that very place. For "a=bcd" cut to 3,
    // the 'c' may become a zero after the value "b", but the 'd' must stay.
    fuzz_check(memcmp(in_place + length, line.c_str() + length, line.size() - length) == 0 ||
                   (split3 && length < line.size() && in_place[length] == '\0' &&
                    memcmp(in_place + length + 1, line.c_str() + length + 1,
                           line.size() - length - 1) == 0),
               "the split in place writes nothing after the length but the NUL after it");
    free(in_place);
    fuzz_check(strcmp(text, line.c_str()) == 0, "the line is left as it was");
    if (split2) {
      fuzz_check(key_length == strlen(key2) && value_length == strlen(value2),
                 "the lengths are those of the outputs");
      fuzz_check(strcmp(key2, want_key) == 0 && strcmp(value2, want_value) == 0,
                 "both forms give the same key and value");
    } else {
      fuzz_check(line.empty() || (key2[0] == 'K' && value2[0] == 'V'),
                 "a line that does not split writes nothing");
    }
    free(want_key);
    free(want_value);
    free(key2);
    free(value2);
  }
  free(text);
  free(key);
  free(value);
}

// |limit| must be at least 1, since a line that is not empty is expected to give a field. Joining
// the fields again with the separator shows whether bytes were lost or moved.
static void check_split_fields(const std::string& line, int limit, char separator, size_t cut) {
  char* text = exact_copy(line);
  char** fields = (char**)malloc(limit * sizeof *fields);
  fuzz_check(fields != nullptr, "the field array is had");
  const char separator_text[2] = {separator, '\0'};
  int count = split_fields(text, fields, limit, separator_text);
  fuzz_check(count >= 0 && count <= limit, "at most |limit| fields");
  fuzz_check((count == 0) == line.empty(), "no fields only for the empty line");
  std::string joined;
  for (int i = 0; i < count; ++i) {
    fuzz_check(fields[i] >= text && fields[i] <= text + line.size(), "fields lie in the line");
    // Strictly greater even for empty fields, because a separator byte lies between two starts.
    fuzz_check(i == 0 || fields[i] > fields[i - 1], "fields come in order");
    fuzz_check(strchr(fields[i], separator) == nullptr, "no field holds the separator");
    if (i > 0) joined += separator;
    joined += fields[i];
  }
  // With "a,b,c" and limit 2 the fields are "a" and "b", joined to "a,b", and line[3] is the next
  // separator; the rest is dropped. With limit 4 the join must give back the whole line.
  if (count < limit) {
    fuzz_check(joined == line, "fewer fields than the limit are the whole line");
  } else {
    fuzz_check(line.compare(0, joined.size(), joined) == 0 &&
                   (joined.size() == line.size() || line[joined.size()] == separator),
               "the fields up to the limit begin the line");
  }
  // The length form on the same line: the same fields, with their lengths;
  // on the first |cut| bytes: the fields of that prefix, the rest untouched.
  for (size_t length : {line.size(), cut < line.size() ? cut : line.size()}) {
    std::string prefix = line.substr(0, length);
    char* want_text = exact_copy(prefix);
    int want_count = split_fields(want_text, fields, limit, separator_text);
    std::vector<std::string> want_fields;
    // Copied as strings because the next split puts its own pointers into the same |fields| array.
    for (int i = 0; i < want_count; ++i) want_fields.push_back(fields[i]);
    char* text2 = exact_copy(line);
    std::vector<size_t> lengths(limit, 0);
    int count2 = split_fields(text2, length, fields, lengths.data(), limit, separator);
    fuzz_check(count2 == want_count, "both forms count the same fields");
    for (int i = 0; i < count2; ++i) {
      // Built from pointer and length, since the last field may have no zero after it.
      fuzz_check(std::string(fields[i], lengths[i]) == want_fields[i],
                 "both forms give the same fields");
      // For "ab,cd" cut to 4 the last field is "c", and the 'd' behind it must not be overwritten
      // to end it.
      fuzz_check(fields[i][lengths[i]] == '\0' || fields[i] + lengths[i] == text2 + length,
                 "each field but one that ends the length is cut");
    }
    fuzz_check(memcmp(text2 + length, line.c_str() + length, line.size() - length) == 0,
               "the bytes after the length are left as they were");
    free(want_text);
    free(text2);
  }
  free(fields);
  free(text);
}

// Both pointers are given the same function name by the caller; the parameter types choose the
// overload. |at_start| and |removable| must describe what that trim does, as the expected text is
// built from them.
static void check_trim(const std::string& line, int (*trim)(char*),
                       size_t (*trim_length)(char*, size_t), bool at_start, const char* removable,
                       size_t cut) {
  char* text = exact_copy(line);
  int changed = trim(text);
  std::string rest = text;
  std::string want = line;
  if (at_start) {
    // No character found means that the whole text is removable, so the expected result is empty.
    size_t first = want.find_first_not_of(removable);
    want = first == std::string::npos ? std::string() : want.substr(first);
  } else {
    size_t last = want.find_last_not_of(removable);
    want = last == std::string::npos ? std::string() : want.substr(0, last + 1);
  }
  fuzz_check(rest == want, "the trim removes exactly its characters at its end");
  fuzz_check(changed == (rest != line ? 1 : 0), "the trim says whether it removed any");
  free(text);
  // The length form, on the line and on its first |cut| bytes: the same
  // text, its length returned, the bytes after the length untouched.
  for (size_t length : {line.size(), cut < line.size() ? cut : line.size()}) {
    char* want_text = exact_copy(line.substr(0, length));
    trim(want_text);
    char* text2 = exact_copy(line);
    size_t left = trim_length(text2, length);
    fuzz_check(left == strlen(want_text) && memcmp(text2, want_text, left) == 0,
               "both forms leave the same text");
    // A trim that removed nothing writes no zero, as that would fall at |length|, outside its
    // text.
    fuzz_check(left == length || text2[left] == '\0', "a trim that removed any ends the text");
    if (at_start) {
      size_t first = line.substr(0, length).find_first_not_of(removable);
      fuzz_check(
          leading_blanks(line.c_str(), length) == (first == std::string::npos ? length : first),
          "leading_blanks counts the blanks that begin the text, within its length");
    }
    fuzz_check(memcmp(text2 + length, line.c_str() + length, line.size() - length) == 0,
               "the bytes after the length are left as they were");
    free(want_text);
    free(text2);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte steers; the rest, up to a zero byte, is the line.
  unsigned char steer = data[0];
  std::string line((const char*)data + 1, size - 1);
  // Assigning from c_str() cuts the line at its first zero byte, so string and length forms work
  // on the same bytes.
  line = line.c_str();
  static const char kSeparators[] = {'=', ',', '+', ' ', '\t', '\r', '\n', '\x5c'};
  // Where the length forms are cut short: from the steering byte.
  size_t cut = line.empty() ? 0 : (steer * 7u) % line.size();
  check_split_key_value(line, '=', cut);
  check_split_key_value(line, kSeparators[steer % sizeof kSeparators], cut);
  // Limits run from 1 to 8. Steer 13 gives limit 6, '+' from bit 3, and '\r' as the key separator
  // above.
  check_split_fields(line, steer % 8 + 1, ",+"[(steer >> 3) & 1], cut);
  check_trim(line, strip_line_end, strip_line_end, false, "\r\n", cut);
  check_trim(line, trim_trailing_blanks, trim_trailing_blanks, false, " \t", cut);
  check_trim(line, trim_leading_blanks, trim_leading_blanks, true, " \t", cut);
  return 0;
}
