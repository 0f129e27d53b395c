// The bookmark builder's entry: output path, mode and argument.
#include "nuvmarks.h"

#include <stdlib.h>
#include <string.h>

#include "bookmark_file.h"
#include "favorites.h"
#include "messages.h"
#include "platform.h"
#include "report.h"
#include "tool_directory.h"
#include "utf8_file.h"

const char* argument_bounds(const char* command_text, size_t* length) {
  size_t end = strlen(command_text);
  if (command_text[0] != '"') {
    *length = end;
    return command_text;
  }
  const char* start = command_text + 1;
  end -= 1;
  // The text keeps the blanks that followed the closing quote.
  while (end > 0 && (start[end - 1] == ' ' || start[end - 1] == '\t')) --end;
  if (end > 0 && start[end - 1] == '"') --end;
  *length = end;
  return start;
}

int run_nuvmarks(const char* command_text) {
  char directory[kPathBufferSize];
  char output_path[kPathBufferSize];
  // A cut or empty directory would put the file somewhere else.
  if (!tool_directory(directory) ||
      !compose_path(output_path, "%s%cbookmark.html", directory, kPathSeparator)) {
    report(kMarksCaption, kMsgCannotWrite, "bookmark.html");
    return 0;
  }
  if (command_text[0] == '\0') {
    export_favorites(output_path);
    return 0;
  }
  size_t length;
  const char* start = argument_bounds(command_text, &length);
  char* argument = (char*)malloc(length + 1);
  if (argument == NULL) {
    report(kMarksCaption, "%s", kMsgCannotConvert);
    return 0;
  }
  memcpy(argument, start, length);
  argument[length] = '\0';
  convert_utf8_file(argument, output_path);
  free(argument);
  return 0;
}
