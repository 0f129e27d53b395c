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

// nuvmarks
extern const char kMsgNoFavoritesLocation[];  // お気に入りの場所を取得できません
extern const char kMsgFavoritesFailed[];      // お気に入りの変換に失敗しました
extern const char kMsgConverted[];            // 変換したファイルは\n%s\nです
extern const char kMsgCannotOpen[];           // %s\nを開けません
extern const char kMsgNoFileSize[];           // ファイルサイズを取得できません
extern const char kMsgCannotConvert[];        // ShiftJISに変換できません(2)

// The comment and title lines of bookmark.html.
extern const char kBookmarkComment[];  // <!-- これは自動生成されたファイルです。
extern const char kBookmarkNotice[];   // プログラムが読み書きを実行します。
extern const char kBookmarkNoEdit[];   // 編集禁止! -->
extern const char kBookmarkTitle[];    // <title>NUV のしおり</title>
extern const char kBookmarkHeading[];  // <h1>NUV のしおり</h1>

// nuvlink: kMsgLinkFailed[n] for the step n that failed, 0 to 6.
extern const char* const kMsgLinkFailed[7];  // ショートカット作成失敗(n)
extern const char kMsgLinkCreated[];         // NUVのショートカットを作成しました

#endif  // NUV_COMMON_MESSAGES_H
