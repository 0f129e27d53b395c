// The driver of nuvprep, the configuration compiler.
#ifndef NUV_PREP_NUVPREP_H
#define NUV_PREP_NUVPREP_H

// The caption of every message of nuvprep: "nuvprep " and the version.
extern const char kPrepCaption[];

// One whole run in the current directory: clears KeyLabelTable, fills
// CommandIdMap, compiles accelerators, menu, toolbar and address bar in that
// order (each after the failure of the one before too), reports each failed
// step's message and ends with the report kMsgFinished. Returns 0.
int run_nuvprep();

#endif  // NUV_PREP_NUVPREP_H
