// The tests' iconv conversions between code page 932 and UTF-8.
#include "cp932.h"

#include <iconv.h>

const char kIconvFailed[] = "<iconv failed>";

namespace {

// |in| from the code |from| to the code |to|; at most |growth| output bytes
// per input byte (and a few more).
std::string convert(const char* to, const char* from, const std::string& in, size_t growth) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return kIconvFailed;
  std::string out(in.size() * growth + 16, '\0');
  char* in_at = const_cast<char*>(in.data());
  size_t in_left = in.size();
  char* out_at = &out[0];
  size_t out_left = out.size();
  size_t done = iconv(cd, &in_at, &in_left, &out_at, &out_left);
  iconv_close(cd);
  if (done == (size_t)-1 || in_left != 0) return kIconvFailed;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

std::string utf8_from_cp932(const std::string& cp932) {
  return convert("UTF-8", "CP932", cp932, 3);
}

std::string cp932_from_utf8(const std::string& utf8) { return convert("CP932", "UTF-8", utf8, 2); }
