// nuvlink, the startup shortcut installer: NUV.lnk in the user's Startup
// folder, starting nuv.exe from the tool's own directory with "-s".
#ifndef NUV_LINK_NUVLINK_H
#define NUV_LINK_NUVLINK_H

// Creates (or replaces) the shortcut and reports the outcome in one message
// box captioned "nuvlink": kMsgLinkCreated, or kMsgLinkFailed[n] for the step
// n that failed. Enters COM once before the link object is created and leaves
// it once after every interface has been released; a run that fails before
// then never touches COM. Returns 0 when the shortcut was saved (the
// information icon), 1 after any failure (the warning icon).
int run_nuvlink();

#endif  // NUV_LINK_NUVLINK_H
