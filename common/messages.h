// Every text that the tools show or write in Japanese, as Shift-JIS (CP932)
// bytes spelled out, so that neither the compiler's source nor its execution
// character set can change them. The UTF-8 text stands beside each one.
#ifndef NUV_COMMON_MESSAGES_H
#define NUV_COMMON_MESSAGES_H

// nuvprep
extern const char kMsgFinished[];      // 終了しました
extern const char kMsgCannotWrite[];   // %s\nに書き込めません
extern const char kMsgCannotAccess[];  // %s\nを参照できません
extern const char kMsgNoContent[];     // %s\n内容がない可能性が高いです
// After kMsgFinished when nuvcheck would find problems in the sources:
// \n\n確かめたい行が %d 行あります。\nnuvcheck.exe で場所がわかります
extern const char kMsgLinesToCheck[];
// nuvprep and nuvcheck, alone: nuvconfs フォルダーがありません\n%s (the full path)
extern const char kMsgNoConfigFolder[];

// nuvmarks
extern const char kMsgNoFavoritesLocation[];  // お気に入りの場所を取得できません
extern const char kMsgFavoritesFailed[];      // お気に入りの変換に失敗しました
extern const char kMsgConverted[];            // 変換したファイルは\n%s\nです
extern const char kMsgCannotOpen[];           // %s\nを開けません
extern const char kMsgNoFileSize[];           // ファイルサイズを取得できません
extern const char kMsgCannotConvert[];        // ShiftJISに変換できません(2)

// nuvmarks: the Bookmarks files it refuses, the Favorites it leaves alone
// and the lines its success box adds.
// お気に入りにショートカットがありません\n%s\n\nbookmark.html はそのままです
extern const char kMsgFavoritesEmpty[];
// \n\n前のファイルは\n%s\nに残しました
extern const char kMsgBackupKept[];
// \n\n読めなかったショートカット: %d 個 (最初のもの: %s)
extern const char kMsgUnreadShortcuts[];
// \n\nフォルダー %d 個、リンク %d 個
extern const char kMsgWrittenCounts[];
// \n\nほかのブラウザーのしおり (nuvmarks.exe にドロップすると取り込めます):
extern const char kMsgOtherBrowsers[];
// %s\nはブックマークのファイルとして読めません
extern const char kMsgNotBookmarks[];
// %s\nはブックマークのファイルとして読めません\n入れ子が深すぎます
extern const char kMsgBookmarksTooDeep[];
// %s\nはブックマークのファイルとして読めません\n大きすぎます
extern const char kMsgBookmarksTooLarge[];

// The comment and title lines of bookmark.html.
extern const char kBookmarkComment[];  // <!-- これは自動生成されたファイルです。
extern const char kBookmarkNotice[];   // プログラムが読み書きを実行します。
extern const char kBookmarkNoEdit[];   // 編集禁止! -->
extern const char kBookmarkTitle[];    // <title>NUV のしおり</title>
extern const char kBookmarkHeading[];  // <h1>NUV のしおり</h1>

// nuvlink: kMsgLinkFailed[n] for the step n that failed, 0 to 6.
extern const char* const kMsgLinkFailed[7];  // ショートカット作成失敗(n)
extern const char kMsgLinkCreated[];         // NUVのショートカットを作成しました

// nuvcheck: the box and its list, then one message per kind of finding.
extern const char kMsgCheckNoProblems[];   // 問題は見つかりませんでした
extern const char kMsgCheckFound[];        // 件の問題が見つかりました
extern const char kMsgCheckMoreBefore[];   // "ほか " (the count follows)
extern const char kMsgCheckMoreAfter[];    // " 件"
extern const char kMsgCheckListIn[];       // "全件の一覧: " (the path follows)
extern const char kMsgCheckListFailed[];   // "一覧を書き込めません: " (the path follows)
extern const char kMsgCheckNoEquals[];     // 「=」がありません
extern const char kMsgCheckEmptyPart[];    // 名前か値が空です
extern const char kMsgCheckNotModifier[];  // 修飾キーではない語
extern const char kMsgCheckTooManyWords[];  // キーの語が多すぎます (5語目から無視されます)
extern const char kMsgCheckKeyTooLong[];  // キーの組み合わせが長すぎます (99バイトまで)
extern const char kMsgCheckUnknownCommand[];  // 不明なコマンド名
extern const char kMsgCheckKeyTaken[];  // このキーはほかのコマンドにも割り当てられています
extern const char kMsgCheckBoundAgain[];  // このコマンドのキーは前の行にもあります
                                          // (メニューには最後のキーが表示されます)
extern const char kMsgCheckNotMenuLine[];  // 「=」「{」「}」「-」のどれもない行
extern const char kMsgCheckMenuEnds[];  // 最上位の「}」でメニューが終わり、後の行は読まれません
extern const char kMsgCheckUnclosed[];      // 閉じられていない「{」
extern const char kMsgCheckEmptySubmenu[];  // 空のサブメニュー
extern const char kMsgCheckBraceByte[];  // 最後の文字の2バイト目が「{」「}」と読まれます
extern const char kMsgCheckFieldCount[];  // 項目の数が3から5ではありません
extern const char kMsgCheckLongLine[];    // 8191バイトを超える行は分けて読まれます
extern const char kMsgCheckNotSjis[];     // Shift-JISではないバイト
extern const char kMsgCheckUtf8[];        // UTF-8で保存されています
extern const char kMsgCheckNulByte[];     // NULバイトより後ろは読まれません
extern const char kMsgCheckEndOfText[];   // 0x1Aより後は読まれません
extern const char kMsgCheckMissing[];     // ファイルがありません
extern const char kMsgCheckEmpty[];       // ファイルが空です
extern const char kMsgCheckReadUtf8[];  // UTF-8 で保存されています (Shift-JIS に直して読みました)
extern const char kMsgCheckReadUtf16[];  // UTF-16 で保存されています (Shift-JIS に直して読みました)
extern const char
    kMsgCheckLostUtf8[];  // UTF-8 で保存されています。Shift-JIS にない文字が「?」になった行:
extern const char
    kMsgCheckLostUtf16[];  // UTF-16 で保存されています。Shift-JIS にない文字が「?」になった行:
extern const char kMsgCheckOddUtf16[];  // UTF-16 として読めません (バイト数が奇数です)
extern const char
    kMsgCheckLoneSurrogate[];  // UTF-16 として読めません (対のないサロゲートがあります)
extern const char
    kMsgCheckFieldsMissing[];  // 項目が足りない可能性があります (コマンドのボタンは 4 か 5 項目)
extern const char kMsgCheckUnknownKind[];     // 不明なボタンの種類
extern const char kMsgCheckFullWidthSpace[];  // 全角スペースがあります
extern const char kMsgCheckTab[];             // タブがあります
extern const char kMsgCheckFullWidthPlus[];   // 全角の＋があります
extern const char kMsgCheckBlankAfterKey[];   // キーの後ろの空白があります
extern const char kMsgCheckBlankInKey[];      // キーの中に空白があります
extern const char kMsgCheckBlankInName[];     // 名前の中に空白があります
extern const char kMsgCheckLeadingBlank[];  // 行の先頭の空白があります (コマンド名の一部になります)
extern const char
    kMsgCheckLabelIndent[];  // 表示名の先頭に全角スペースがあります (メニューにそのまま出ます)
extern const char kMsgCheckYenByte[];  // 最後の文字の2バイト目が 0x5C (\) です
extern const char kMsgCheckHeader[];   // 見出しの行がサンプルと違います (1
                                      // 行目はボタンにならず、そのまま写されます)

#endif  // NUV_COMMON_MESSAGES_H
