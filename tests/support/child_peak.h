// The most memory a piece of work needs, measured in a child process of its own: the peak of
// its resident size above what the child held when the work began (Linux: the peak is reset
// through /proc/self/clear_refs, then read from VmHWM).
#pragma once

#include <functional>

namespace testing_support {

struct ChildPeak {
  bool finished = false;  // the work returned (no exception, no signal)
  long long peakBytes = 0;
  int status = 0;  // the child's wait status
};

ChildPeak PeakInChild(const std::function<void()>& work);

// Whether the build runs under AddressSanitizer, whose quarantine and shadow memory add to
// every resident size.
constexpr bool kUnderSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace testing_support
