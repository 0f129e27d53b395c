// How nuvprep and nuvcheck read a source: the encoding decided from its
// bytes, and a source saved as UTF-8 or UTF-16 compiled as its Shift-JIS
// form is.
#include "source_text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "command_table.h"
#include "cp932.h"
#include "fake_platform.h"
#include "finding_list.h"
#include "folder_snapshot.h"
#include "messages.h"
#include "nuvprep.h"
#include "saved_as.h"
#include "source_check.h"
#include "temp_dir.h"
#include "unicode.h"

namespace {

const char* const kSources[] = {"accel", "menu", "toolbar", "addressbar"};

// The encoding that start_source decides for a source of the bytes |in|.
SourceEncoding encoding_of(const std::string& in) {
  ScopedTempDir temp;
  write_file("in.user", in);
  FILE* file = open_file("in.user", "rb");
  if (file == nullptr) return (SourceEncoding)-1;
  std::unique_ptr<LineReader> reader(new LineReader);
  ConvertedSource converted;
  SourceEncoding encoding = (SourceEncoding)-1;
  start_source(reader.get(), "in.user", &file, &encoding, &converted);
  if (file != nullptr) close_file(file);
  return encoding;
}

TEST(SourceText, DecidesTheEncodingFromTheBytes) {
  static const struct {
    std::string in;
    SourceEncoding want;
  } cases[] = {
      {"", kSourceSjis},
      {"CMD_GO = CTRL+G\r\n", kSourceSjis},
      {"\xFF\xFE"
       "C\0",
       kSourceUtf16Le},
      {"\xFE\xFF\0C", kSourceUtf16Be},
      {"\xFF\xFE", kSourceUtf16Le},
      {"\xEF\xBB\xBF", kSourceUtf8},
      {"\xEF\xBB\xBF"
       "CMD_GO = CTRL+G\r\n",
       kSourceUtf8},
      // テスト in UTF-8: its last byte is a Shift-JIS lead byte without a trail.
      {"# \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\n", kSourceUtf8},
      // ア in UTF-8 is also Shift-JIS (0xE3 0x82 and the half-width 0xA2):
      // the Shift-JIS reading wins, as for every source before.
      {"# \xE3\x82\xA2\r\n", kSourceSjis},
      // Shift-JIS あ and half-width ｱ are no UTF-8.
      {"# \x82\xA0\r\n", kSourceSjis},
      {"# \xB1\r\n", kSourceSjis},
      // Malformed UTF-8: an overlong form, a surrogate, a cut sequence.
      {"# \xC0\x80\r\n", kSourceSjis},
      {"# \xED\xA0\x80\xE3\x83\x88", kSourceSjis},
      {"# \xE3\x83", kSourceSjis},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, encoding_of(c.in)) << c.in;
  }
}

// The decision reads the source a reader's piece at a time and carries what
// it has seen from one piece to the next: a character cut by the end of a
// piece, a lead byte last in one, and a byte that rules UTF-8 out in a later
// piece all decide as in one piece.
TEST(SourceText, DecidesTheEncodingAcrossTheReadersPieces) {
  static const struct {
    const char* what;
    std::string text;  // after ASCII up to |back| bytes before a piece's end
    SourceEncoding want;
  } cases[] = {
      // テスト in UTF-8 ends in 0x88, a Shift-JIS lead byte without a trail.
      {"UTF-8 that is no Shift-JIS", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", kSourceUtf8},
      {"UTF-8 that is Shift-JIS as well", "\xE3\x82\xA2\r\n", kSourceSjis},
      {"a cut UTF-8 sequence at the end", "\xE3\x82\xA2\xE3\x83", kSourceSjis},
      {"UTF-8, then Shift-JIS across the end", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\n#\x82\xA0",
       kSourceSjis},
  };
  for (const auto& c : cases) {
    for (size_t back = 0; back <= 3; ++back) {
      std::string in(kReaderBufferSize - back, '#');
      in += c.text;
      EXPECT_EQ(c.want, encoding_of(in)) << c.what << ", " << back << " bytes before the end";
    }
  }
  // Shift-JIS that rules UTF-8 out only after several pieces of UTF-8: テ
  // (E3 83 86) an odd number of times ends in a lead byte, so the UTF-8
  // alone is no Shift-JIS.
  std::string in;
  for (int i = 0; i < 87381; ++i) in += "\xE3\x83\x86";
  EXPECT_EQ(kSourceUtf8, encoding_of(in));
  in += "\x82\xA0";
  EXPECT_EQ(kSourceSjis, encoding_of(in));
}

// The bundled example saved each way compiles to the reviewed files: the
// same bytes as its Shift-JIS original, with "終了しました" alone.
TEST(SourceText, EverySourceCompilesTheSameInEveryEncoding) {
  const std::string example = std::string(NUV_EXAMPLES_DIR) + "/nuvconfs/";
  const std::string expected = std::string(NUV_EXPECTED_DIR) + "/nuvconfs/";
  for (Saved saved : {kSavedSjis, kSavedUtf8, kSavedUtf8Bom, kSavedUtf16Le, kSavedUtf16Be}) {
    ScopedTempDir temp;
    for (const char* name : kSources) {
      std::string utf8 = utf8_from_cp932(read_file(example + name + ".user"));
      ASSERT_NE(kIconvFailed, utf8) << name;
      write_file(std::string("nuvconfs/") + name + ".user", saved_as(saved, utf8));
    }
    fake_reset();
    EXPECT_EQ(0, run_nuvprep());
    ASSERT_EQ(1u, fake_messages().size()) << saved_name(saved) << ": " << fake_messages()[0].second;
    EXPECT_EQ(std::string(kMsgFinished), fake_messages()[0].second) << saved_name(saved);
    for (const char* name : kSources) {
      std::string conf = std::string("nuvconfs/") + name + ".conf";
      EXPECT_EQ(read_file(expected + name + ".conf"), read_file(conf))
          << saved_name(saved) << " " << name;
    }
    // nuvcheck reads them so too: the same notes, and one for the encoding.
    fill_command_id_map();
    for (int source = 0; source < kSourceCount; ++source) {
      const char* name = kSources[source];
      std::vector<Finding> findings;
      std::string path = std::string("nuvconfs/") + name + ".user";
      check_source((SourceKind)source, path.c_str(), &findings);
      size_t notes = std::string(name) == "accel" ? 2 : 0;
      if (saved != kSavedSjis) {
        ASSERT_LT(0u, findings.size()) << saved_name(saved) << " " << name;
        EXPECT_EQ(0u, findings[0].line);
        EXPECT_EQ(saved == kSavedUtf8 || saved == kSavedUtf8Bom ? kFindReadUtf8 : kFindReadUtf16,
                  findings[0].kind)
            << saved_name(saved) << " " << name;
        ++notes;
      }
      EXPECT_EQ(notes, findings.size()) << saved_name(saved) << " " << name;
      EXPECT_EQ(0u, problem_count(findings)) << saved_name(saved) << " " << name;
    }
  }
}

// A source longer than the pieces the decision reads, in each encoding.
TEST(SourceText, LongSourcesAreReadWhole) {
  std::string utf8;
  for (int i = 0; i < 6000; ++i) utf8 += "CMD_NEW_TAB = CTRL+T\r\n";
  utf8 += "# \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\nCMD_GO = ALT+G\r\n";
  std::string want;
  for (int i = 0; i < 6000; ++i) want += "1\t^T\r\n";
  want += "25\t%G\r\n";
  for (Saved saved : {kSavedSjis, kSavedUtf8, kSavedUtf16Le}) {
    ScopedTempDir temp;
    write_file("nuvconfs/accel.user", saved_as(saved, utf8));
    fake_reset();
    run_nuvprep();
    EXPECT_EQ(want, read_file("nuvconfs/accel.conf")) << saved_name(saved);
  }
}

// A character that Shift-JIS lacks becomes "?" in the compiled file, and
// nuvcheck names its lines once, in one finding for the file.
TEST(SourceText, CharactersShiftJisLacksBecomeQuestionMarks) {
  // ♡ (U+2661) and 😀 (U+1F600, two UTF-16 units) have no Shift-JIS form.
  const std::string utf8 =
      "A = CMD_COPY\r\n\xE2\x99\xA1 = CMD_CUT\r\n# ?\r\nB = CMD_PASTE\r\n"
      "\xF0\x9F\x98\x80 = CMD_GO\r\n";
  // (Without a byte-order mark this UTF-8 is Shift-JIS text as well.)
  for (Saved saved : {kSavedUtf8Bom, kSavedUtf16Be}) {
    ScopedTempDir temp;
    write_file("nuvconfs/menu.user", saved_as(saved, utf8));
    fake_reset();
    run_nuvprep();
    EXPECT_EQ(">\tA`\t8\r\n>\t?`\t7\r\n>\tB`\t9\r\n>\t??`\t25\r\n", read_file("nuvconfs/menu.conf"))
        << saved_name(saved);
    fill_command_id_map();
    std::vector<Finding> findings;
    check_source(kMenuSource, "nuvconfs/menu.user", &findings);
    ASSERT_EQ(1u, findings.size()) << saved_name(saved);
    EXPECT_EQ(saved == kSavedUtf8Bom ? kFindLostUtf8 : kFindLostUtf16, findings[0].kind);
    EXPECT_EQ(0u, findings[0].line);
    EXPECT_EQ("2, 5", findings[0].text);
  }
}

// A source goes to Shift-JIS by the tools' one conversion: 〜 and — as the
// JIS characters other platforms read them as, ハ with U+309A as パ; nothing
// is lost, so nuvcheck has only its note on the encoding.
TEST(SourceText, JisVariantsAndDecomposedKanaComeThrough) {
  // 〜 = CMD_COPY, —A = CMD_CUT (— is 0x815C: a last 0x5C before " =" is
  // a finding of its own), ハ U+309A = CMD_PASTE
  const std::string utf8 =
      "\xE3\x80\x9C = CMD_COPY\r\n\xE2\x80\x94"
      "A = CMD_CUT\r\n"
      "\xE3\x83\x8F\xE3\x82\x9A = CMD_PASTE\r\n";
  for (Saved saved : {kSavedUtf8Bom, kSavedUtf16Le}) {
    ScopedTempDir temp;
    write_file("nuvconfs/menu.user", saved_as(saved, utf8));
    fake_reset();
    run_nuvprep();
    EXPECT_EQ(
        ">\t\x81\x60`\t8\r\n>\t\x81\x5c"
        "A`\t7\r\n>\t\x83\x70`\t9\r\n",
        read_file("nuvconfs/menu.conf"))
        << saved_name(saved);
    fill_command_id_map();
    std::vector<Finding> findings;
    check_source(kMenuSource, "nuvconfs/menu.user", &findings);
    ASSERT_EQ(1u, findings.size()) << saved_name(saved);
    EXPECT_EQ(saved == kSavedUtf8Bom ? kFindReadUtf8 : kFindReadUtf16, findings[0].kind);
  }
}

// UTF-16 that cannot be read compiles into nothing: the old file stays,
// nuvprep says it cannot read the source, nuvcheck says where and why.
TEST(SourceText, BrokenUtf16CompilesNothing) {
  const std::string good = saved_as(kSavedUtf16Le, "CMD_GO = ALT+G\r\nCMD_STOP = ESC\r\n");
  static const struct {
    const char* what;
    size_t cut;          // bytes of |good| kept
    std::string append;  // then these
    FindingKind kind;
    unsigned long line;
  } cases[] = {
      {"odd length", 0, "S", kFindOddUtf16, 3},
      {"lone low surrogate", 34, std::string("\x00\xDC", 2), kFindLoneSurrogate, 2},
      {"lone high surrogate", 0,
       std::string("\x3D\xD8"
                   "A\0",
                   4),
       kFindLoneSurrogate, 3},
      {"high surrogate at the end", 0, std::string("\x3D\xD8", 2), kFindLoneSurrogate, 3},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string bytes = (c.cut == 0 ? good : good.substr(0, c.cut)) + c.append;
    write_file("nuvconfs/accel.user", bytes);
    write_file("nuvconfs/accel.conf", "old");
    fake_reset();
    run_nuvprep();
    ASSERT_LE(1u, fake_messages().size()) << c.what;
    EXPECT_EQ(std::string("nuvconfs/accel.user\n") + (kMsgCannotAccess + 3),
              fake_messages()[0].second)
        << c.what;
    EXPECT_EQ("old", read_file("nuvconfs/accel.conf")) << c.what;
    fill_command_id_map();
    std::vector<Finding> findings;
    check_source(kAccelSource, "nuvconfs/accel.user", &findings);
    ASSERT_EQ(1u, findings.size()) << c.what;
    EXPECT_EQ(c.kind, findings[0].kind) << c.what;
    EXPECT_EQ(c.line, findings[0].line) << c.what;
  }
}

// UTF-8 that is Shift-JIS text as well (ア is 0xE3 0x82 and the half-width
// 0xA2) compiles as Shift-JIS, byte for byte, as it did before.
TEST(SourceText, Utf8ThatIsAlsoShiftJisStaysShiftJis) {
  ScopedTempDir temp;
  write_file("nuvconfs/menu.user", "\xE3\x82\xA2 = CMD_GO\r\n");
  fake_reset();
  run_nuvprep();
  EXPECT_EQ(">\t\xE3\x82\xA2`\t25\r\n", read_file("nuvconfs/menu.conf"));
  fill_command_id_map();
  std::vector<Finding> findings;
  check_source(kMenuSource, "nuvconfs/menu.user", &findings);
  ASSERT_EQ(1u, findings.size());
  EXPECT_EQ(kFindUtf8, findings[0].kind);
  EXPECT_EQ(1u, findings[0].line);
}

}  // namespace
