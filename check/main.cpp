// The entry of nuvcheck.
#include "entry.h"
#include "nuvcheck.h"

int tool_main(const char* command_text) { return run_nuvcheck(command_text); }
