// Entry of nuvlink: the command line is ignored.
#include "entry.h"
#include "nuvlink.h"

int tool_main(const char*) { return run_nuvlink(); }
