/*
 * Owns one iconv descriptor from constructor to destructor and pushes text through it a buffer at
 * a time. Ok must hold before Run is called, since Run does not check the descriptor.
 */
#include "host/text/iconv_converter.h"

#include <iconv.h>

#include <cerrno>
#include <type_traits>

namespace host {

static_assert(std::is_same_v<iconv_t, void*>, "the header keeps the descriptor as a void*");

namespace {

// iconv_open reports failure as -1, not as a null pointer.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

}  // namespace

IconvConverter::IconvConverter(const std::string& to, const std::string& from)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

IconvConverter::~IconvConverter() {
  if (Ok()) iconv_close(cd_);
}

bool IconvConverter::Ok() const {
  return cd_ != kNone;
}

bool IconvConverter::Run(std::string_view& in, std::string& out) {
  incomplete_ = false;
  char buffer[4096];
  while (!in.empty()) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size(), dstLeft = sizeof buffer;
    char* dst = buffer;
    const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    // Saved at once, because the append below may change errno.
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    in.remove_prefix(in.size() - srcLeft);
    // E2BIG only means the buffer filled up: its contents are already appended, so the loop goes
    // on with the rest.
    if (r == static_cast<std::size_t>(-1) && error != E2BIG) {
      incomplete_ = error == EINVAL;
      return false;
    }
  }
  return true;
}

}  // namespace host
