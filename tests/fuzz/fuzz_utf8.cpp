// Fuzzes the UTF-8 conversion: decoding arbitrary bytes that end exactly at
// the end of their buffer, one by one and in pieces, and the whole
// conversion of a file.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "encoding_check.h"
#include "fuzz_support.h"
#include "messages.h"
#include "text_decoding.h"
#include "unicode.h"
#include "utf8_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

// The characters up to the first of value 0, decoded one by one.
static std::vector<unsigned short> decode_one_by_one(const unsigned char* text,
                                                     const unsigned char* end) {
  std::vector<unsigned short> characters;
  const unsigned char* at = text;
  for (;;) {
    unsigned short value = 1;
    size_t length = decode_utf8_lenient(at, end, &value);
    if (at == end) {
      fuzz_check(length == 0 && value == 0, "the end decodes as 0 of length 0");
      break;
    }
    fuzz_check(length >= 1 && length <= 6, "a sequence is one to six bytes");
    fuzz_check(length <= (size_t)(end - at), "a sequence never reaches past the end");
    if (at[0] < 0x80) fuzz_check(length == 1 && value == at[0], "ASCII stands for itself");
    if (value == 0) break;
    characters.push_back(value);
    at += length;
  }
  return characters;
}

// Decodes the text in pieces of |capacity| characters into a buffer of
// exactly that size, as the conversion does, each piece stopping
// |lookahead| bytes before the end until it is reached, as for a file read
// in pieces, and before runs of |straight_run| ASCII bytes, which are taken
// as they stand; checks it against |want|.
static void check_pieces(const unsigned char* text, const unsigned char* end, size_t capacity,
                         size_t lookahead, size_t straight_run,
                         const std::vector<unsigned short>& want) {
  unsigned short* wide = (unsigned short*)malloc(capacity * sizeof *wide);
  fuzz_check(wide != nullptr, "the wide buffer is had");
  std::vector<unsigned short> decoded;
  const unsigned char* at = text;
  for (;;) {
    const unsigned char* before = at;
    const unsigned char* limit = (size_t)(end - at) > lookahead ? end - lookahead : end;
    size_t count = utf8_to_wide(wide, capacity, &at, limit, end, straight_run);
    fuzz_check(count <= capacity, "a piece holds at most its capacity");
    fuzz_check(at >= before && at <= end, "a piece moves forward within the text");
    decoded.insert(decoded.end(), wide, wide + count);
    if (count == capacity || at >= limit) {
      if (count < capacity && limit == end) break;
      continue;
    }
    if (*at == 0 || *at >= 0x80) break;  // a character of value 0
    fuzz_check(straight_run > 0, "a piece stops before ASCII only when asked to");
    size_t run = 0;
    while (at < end && *at != 0 && *at < 0x80) decoded.push_back(*at++), ++run;
    fuzz_check(run >= straight_run, "a run taken as it stands is as long as asked");
  }
  fuzz_check(decoded == want, "the pieces decode as one by one");
  free(wide);
}

// Whether the |length| bytes at |at| are strict UTF-8 as a whole text.
static bool strict_utf8(const unsigned char* at, size_t length) {
  EncodingCheck check;
  check.sjis = false;
  check_encoding(&check, at, length);
  finish_encoding_check(&check);
  return check.utf8;
}

// Converts the text straight to code page 932 in pieces of |room| bytes,
// as the conversion reads a file: |step| more bytes shown before each
// piece, which stops |lookahead| bytes before the last one shown until the
// end is; from where utf8_to_sjis asks for UTF-16, the rest through
// append_sjis. Checks it against the units |wide| through append_sjis
// whole, and its strictness against the check of the bytes before the
// text's end at |stop|.
static void check_straight(const unsigned char* text, const unsigned char* end, size_t room,
                           size_t step, size_t lookahead, const std::vector<unsigned short>& wide,
                           const unsigned char* stop) {
  std::string want;
  append_sjis(reinterpret_cast<const char16_t*>(wide.data()), wide.size(), &want);
  std::vector<char> piece(room);
  std::string out;
  bool strict = true;
  const unsigned char* at = text;
  const unsigned char* shown = text;
  for (;;) {
    shown = (size_t)(end - shown) > step ? shown + step : end;
    const unsigned char* limit = shown;
    if (shown < end) limit = (size_t)(shown - at) > lookahead ? shown - lookahead : at;
    const unsigned char* before = at;
    size_t written = room + 1;
    SjisStop why = utf8_to_sjis(piece.data(), room, &written, &at, limit, shown, 0, &strict);
    fuzz_check(written <= room, "a piece holds at most its room");
    fuzz_check(at >= before && at <= shown, "a piece moves forward within the bytes shown");
    out.append(piece.data(), written);
    if (why == kSjisStopZero) {
      fuzz_check(at == stop, "the zero stop is where the text ends");
      break;
    }
    if (why == kSjisStopUnits) {
      std::vector<unsigned short> rest(end - at + 1);
      const unsigned char* rest_at = at;
      size_t count = utf8_to_wide(rest.data(), rest.size(), &rest_at, end, end, 0);
      fuzz_check(count > 0, "UTF-16 is asked for a character");
      append_sjis(reinterpret_cast<const char16_t*>(rest.data()), count, &out);
      if (!strict_utf8(at, (size_t)(rest_at - at))) strict = false;
      break;
    }
    fuzz_check(why == kSjisStopMore, "no stop before ASCII unless asked");
    if (shown == end) {
      if (at == end) break;
      fuzz_check(at > before, "a piece moves on once every byte is shown");
    }
  }
  fuzz_check(out == want, "straight to code page 932 converts as through UTF-16");
  fuzz_check(strict == strict_utf8(text, (size_t)(stop - text)),
             "straight to code page 932 tells strict UTF-8 as the check does");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly sized, so that a read past the end is a finding.
  unsigned char* text = (unsigned char*)malloc(size == 0 ? 1 : size);
  fuzz_check(text != nullptr, "the copy is had");
  if (size > 0) memcpy(text, data, size);
  const unsigned char* end = text + size;

  std::vector<unsigned short> want = decode_one_by_one(text, end);
  check_pieces(text, end, 1, 0, 0, want);
  check_pieces(text, end, 7, 0, 0, want);
  check_pieces(text, end, want.size() + 1, 0, 0, want);
  check_pieces(text, end, 3, 5, 0, want);
  check_pieces(text, end, 9, 5, 16, want);
  // Where the one-by-one decoding stopped: the text's end.
  const unsigned char* stop = text;
  for (size_t i = 0; i < want.size(); ++i) {
    unsigned short value;
    stop += decode_utf8_lenient(stop, end, &value);
  }
  check_straight(text, end, 2, size, 0, want, stop);
  check_straight(text, end, 7, 9, 5, want, stop);
  check_straight(text, end, 2 * size + 2, 1, 5, want, stop);
  check_straight(text, end, 2 * size + 2, 13, 5, want, stop);
  free(text);

  // The whole conversion ends in one outcome.
  put_file("in.txt", data, size);
  remove("bookmark.html");
  StepFailure outcome = {nullptr, ""};
  MarksSummary summary;
  int written = convert_utf8_file("in.txt", "bookmark.html", &outcome, &summary);
  fuzz_check(outcome.format != nullptr, "the conversion gives its outcome");
  fuzz_check(written == (outcome.format == kMsgConverted ? 1 : 0),
             "the conversion answers 1 exactly with its success message");
  return 0;
}
