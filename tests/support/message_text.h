// A tool's message as the tests expect it: a format of messages.h with the
// path where its "%s" stands.
#ifndef NUV_TESTS_SUPPORT_MESSAGE_TEXT_H
#define NUV_TESTS_SUPPORT_MESSAGE_TEXT_H

#include <string>

// |format| with its first "%s" replaced by |path|, whatever its length; a
// format without "%s" as it is. Never a printf: a path is no format.
inline std::string with_path(const char* format, const std::string& path) {
  std::string text = format;
  size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, path);
  return text;
}

// nuvmarks' line of what it wrote (Shift-JIS, spelled out):
// "\n\nフォルダー %d 個、リンク %d 個".
inline std::string marks_counts_line(int folders, int links) {
  return "\n\n\x83t\x83H\x83\x8b\x83_\x81[ " + std::to_string(folders) +
         " \x8c\xc2\x81\x41\x83\x8a\x83\x93\x83N " + std::to_string(links) + " \x8c\xc2";
}

// Its line of the backup: "\n\n前のファイルは\n%s\nに残しました".
inline std::string marks_backup_line(const std::string& path) {
  return "\n\n\x91O\x82\xcc\x83t\x83@\x83\x43\x83\x8b\x82\xcd\n" + path +
         "\n\x82\xc9\x8e\x63\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
}

// Its line of the shortcuts it could not read:
// "\n\n読めなかったショートカット: %d 個 (最初のもの: %s)".
inline std::string marks_unread_line(int count, const std::string& first) {
  return "\n\n\x93\xc7\x82\xdf\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x83V\x83\x87\x81[\x83g\x83J"
         "\x83\x62\x83g: " +
         std::to_string(count) + " \x8c\xc2 (\x8d\xc5\x8f\x89\x82\xcc\x82\xe0\x82\xcc: " + first +
         ")";
}

#endif  // NUV_TESTS_SUPPORT_MESSAGE_TEXT_H
