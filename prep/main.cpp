// The entry of nuvprep: the command line is ignored.
#include "entry.h"
#include "nuvprep.h"

int tool_main(const char*) { return run_nuvprep(); }
