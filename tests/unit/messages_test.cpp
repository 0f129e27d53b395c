// The Shift-JIS bytes of every Japanese text, checked against iconv's own
// encoding of the UTF-8 text.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

#include "cp932.h"

namespace {

// The table is kept by hand: a message added without a row here goes unchecked, and a message
// whose wording changes must change in its row too or the row fails. Formats are compared as they
// stand, with "%s" and "%d" not filled in, so the place and order of the conversions are pinned
// along with the Japanese text.
TEST(Messages, BytesAreTheCp932FormOfTheText) {
  static const struct {
    // The constant as the program holds it. Some trail bytes are ASCII characters with a meaning
    // in C: 表, which kMsgCheckLabelIndent contains, is 0x95 0x5C, and 0x5C is the backslash. A
    // literal that holds such a byte unescaped would lose it or join it to the next character, and
    // its row would then differ.
    const char* bytes;
    // The same text as a plain literal. It must reach the conversion as UTF-8, so this source has
    // to stay in UTF-8 and be compiled with UTF-8 as the encoding of its strings. ASCII keeps its
    // bytes in both forms and the Japanese characters change: "%s\nを開けません" is 3 bytes and six
    // characters, 3 + 6 * 3 = 21 bytes here and 3 + 6 * 2 = 15 in |bytes|.
    const char* utf8;
  } cases[] = {
      {kMsgFinished, "終了しました"},
      {kMsgCannotWrite, "%s\nに書き込めません"},
      {kMsgCannotAccess, "%s\nを参照できません"},
      {kMsgNoContent, "%s\n内容がない可能性が高いです"},
      {kMsgLinesToCheck, "\n\n確かめたい行が %d 行あります。\nnuvcheck.exe で場所がわかります"},
      {kMsgNoConfigFolder, "nuvconfs フォルダーがありません\n%s"},
      {kMsgNoFavoritesLocation, "お気に入りの場所を取得できません"},
      {kMsgFavoritesFailed, "お気に入りの変換に失敗しました"},
      {kMsgConverted, "変換したファイルは\n%s\nです"},
      {kMsgCannotOpen, "%s\nを開けません"},
      {kMsgNoFileSize, "ファイルサイズを取得できません"},
      {kMsgCannotConvert, "ShiftJISに変換できません(2)"},
      {kMsgFavoritesEmpty,
       "お気に入りにショートカットがありません\n%s\n\nbookmark.html はそのままです"},
      {kMsgBackupKept, "\n\n前のファイルは\n%s\nに残しました"},
      {kMsgUnreadShortcuts, "\n\n読めなかったショートカット: %d 個 (最初のもの: %s)"},
      {kMsgWrittenCounts, "\n\nフォルダー %d 個、リンク %d 個"},
      {kMsgOtherBrowsers,
       "\n\nほかのブラウザーのしおり (nuvmarks.exe にドロップすると取り込めます):"},
      {kMsgNotBookmarks, "%s\nはブックマークのファイルとして読めません"},
      {kMsgBookmarksTooDeep, "%s\nはブックマークのファイルとして読めません\n入れ子が深すぎます"},
      {kMsgBookmarksTooLarge, "%s\nはブックマークのファイルとして読めません\n大きすぎます"},
      {kBookmarkComment, "<!-- これは自動生成されたファイルです。"},
      {kBookmarkNotice, "プログラムが読み書きを実行します。"},
      {kBookmarkNoEdit, "編集禁止! -->"},
      {kBookmarkTitle, "<title>NUV のしおり</title>"},
      {kBookmarkHeading, "<h1>NUV のしおり</h1>"},
      {kMsgLinkFailed[0], "ショートカット作成失敗(0)"},
      {kMsgLinkFailed[1], "ショートカット作成失敗(1)"},
      {kMsgLinkFailed[2], "ショートカット作成失敗(2)"},
      {kMsgLinkFailed[3], "ショートカット作成失敗(3)"},
      {kMsgLinkFailed[4], "ショートカット作成失敗(4)"},
      {kMsgLinkFailed[5], "ショートカット作成失敗(5)"},
      {kMsgLinkFailed[6], "ショートカット作成失敗(6)"},
      {kMsgLinkCreated, "NUVのショートカットを作成しました"},
      {kMsgCheckNoProblems, "問題は見つかりませんでした"},
      {kMsgCheckFound, "件の問題が見つかりました"},
      {kMsgCheckMoreBefore, "ほか "},
      {kMsgCheckMoreAfter, " 件"},
      {kMsgCheckListIn, "全件の一覧: "},
      {kMsgCheckListFailed, "一覧を書き込めません: "},
      {kMsgCheckNoEquals, "「=」がありません"},
      {kMsgCheckEmptyPart, "名前か値が空です"},
      {kMsgCheckNotModifier, "修飾キーではない語"},
      {kMsgCheckTooManyWords, "キーの語が多すぎます (5語目から無視されます)"},
      {kMsgCheckKeyTooLong, "キーの組み合わせが長すぎます (99バイトまで)"},
      {kMsgCheckUnknownCommand, "不明なコマンド名"},
      {kMsgCheckKeyTaken, "このキーはほかのコマンドにも割り当てられています"},
      {kMsgCheckBoundAgain,
       "このコマンドのキーは前の行にもあります (メニューには最後のキーが表示されます)"},
      {kMsgCheckNotMenuLine, "「=」「{」「}」「-」のどれもない行"},
      {kMsgCheckMenuEnds, "最上位の「}」でメニューが終わり、後の行は読まれません"},
      {kMsgCheckUnclosed, "閉じられていない「{」"},
      {kMsgCheckEmptySubmenu, "空のサブメニュー"},
      {kMsgCheckBraceByte, "最後の文字の2バイト目が「{」「}」と読まれます"},
      {kMsgCheckFieldCount, "項目の数が3から5ではありません"},
      {kMsgCheckLongLine, "8191バイトを超える行は分けて読まれます"},
      {kMsgCheckNotSjis, "Shift-JISではないバイト"},
      {kMsgCheckUtf8, "UTF-8で保存されています"},
      {kMsgCheckNulByte, "NULバイトより後ろは読まれません"},
      {kMsgCheckEndOfText, "0x1Aより後は読まれません"},
      {kMsgCheckMissing, "ファイルがありません"},
      {kMsgCheckEmpty, "ファイルが空です"},
      {kMsgCheckReadUtf8, "UTF-8 で保存されています (Shift-JIS に直して読みました)"},
      {kMsgCheckReadUtf16, "UTF-16 で保存されています (Shift-JIS に直して読みました)"},
      {kMsgCheckLostUtf8, "UTF-8 で保存されています。Shift-JIS にない文字が「?」になった行:"},
      {kMsgCheckLostUtf16, "UTF-16 で保存されています。Shift-JIS にない文字が「?」になった行:"},
      {kMsgCheckOddUtf16, "UTF-16 として読めません (バイト数が奇数です)"},
      {kMsgCheckLoneSurrogate, "UTF-16 として読めません (対のないサロゲートがあります)"},
      {kMsgCheckFieldsMissing, "項目が足りない可能性があります (コマンドのボタンは 4 か 5 項目)"},
      {kMsgCheckUnknownKind, "不明なボタンの種類"},
      {kMsgCheckFullWidthSpace, "全角スペースがあります"},
      {kMsgCheckTab, "タブがあります"},
      {kMsgCheckFullWidthPlus, "全角の＋があります"},
      {kMsgCheckBlankAfterKey, "キーの後ろの空白があります"},
      {kMsgCheckBlankInKey, "キーの中に空白があります"},
      {kMsgCheckBlankInName, "名前の中に空白があります"},
      {kMsgCheckLeadingBlank, "行の先頭の空白があります (コマンド名の一部になります)"},
      {kMsgCheckLabelIndent, "表示名の先頭に全角スペースがあります (メニューにそのまま出ます)"},
      {kMsgCheckYenByte, "最後の文字の2バイト目が 0x5C (\\) です"},
      {kMsgCheckHeader,
       "見出しの行がサンプルと違います (1 行目はボタンにならず、そのまま写されます)"},
  };
  // Making a std::string of the constant compares contents and length, not pointers, up to the
  // first NUL. EXPECT lets the loop go on after a mismatch, so one run reports every wrong row,
  // and the UTF-8 text names the row legibly where the Shift-JIS bytes would not.
  for (const auto& c : cases) EXPECT_EQ(cp932_from_utf8(c.utf8), std::string(c.bytes)) << c.utf8;
}

}  // namespace
