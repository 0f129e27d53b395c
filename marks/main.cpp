// nuvmarks, the bookmark builder: the platform's entry hands over here.
#include "entry.h"
#include "nuvmarks.h"

int tool_main(const char* text) { return run_nuvmarks(text); }
