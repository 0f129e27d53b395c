// The driver of nuvprep, the configuration compiler.
#ifndef NUV_PREP_NUVPREP_H
#define NUV_PREP_NUVPREP_H

// The caption of every message of nuvprep: "nuvprep " and the version.
extern const char kPrepCaption[];

// One whole run in the current directory. Without a nuvconfs folder there,
// one failure box (kMsgNoConfigFolder with its full path) and nothing else:
// 1. Otherwise clears KeyLabelTable, fills the command lookup, compiles
// accelerators, menu, toolbar and address bar in that order (each after the
// failure of the one before too), reports each failed step's message, puts
// the compiled files in place together after the last step (reporting, in
// their order, each that could not be) and ends with the report
// kMsgFinished, followed by kMsgLinesToCheck when nuvcheck would find
// problems in the sources read. An accel.user that is there but cannot be
// read keeps menu.conf as well. Returns 0 when every step worked, 1 when
// one failed.
int run_nuvprep();

#endif  // NUV_PREP_NUVPREP_H
