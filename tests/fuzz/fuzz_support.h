// Helpers shared by the fuzz targets: a private working folder, whole files
// in and out, and a check that stops the run with a message.
#ifndef NUV_TESTS_FUZZ_SUPPORT_H
#define NUV_TESTS_FUZZ_SUPPORT_H

#include <stddef.h>

#include <string>

// Makes a fresh folder below $TMPDIR (or /tmp) the current directory, with
// an empty "nuvconfs" folder in it, for the rest of the run; the folder is
// removed when the run ends.
void enter_private_folder();

// Writes |size| bytes at |data| to the file at |path| (ASCII, relative to the
// current directory), replacing it. Aborts when the file cannot be written.
void put_file(const char* path, const unsigned char* data, size_t size);

// The whole content of the file at |path|, "" when there is none.
std::string get_file(const char* path);

// Reads the file at |path| whole through open_file's text mode, with a
// stream buffer of |buffer_size| bytes so that CR LF pairs fall across its
// edges, and checks it against the Windows runtime's rule applied to the
// file's |size| bytes at |data|: each CR LF reads as LF, a 0x1A byte ends the
// text, everything else passes.
void check_text_reading(const char* path, const unsigned char* data, size_t size,
                        size_t buffer_size);

// Aborts with |what| when |condition| is false, so that libFuzzer keeps the
// input as a crash.
void fuzz_check(bool condition, const char* what);

#endif  // NUV_TESTS_FUZZ_SUPPORT_H
