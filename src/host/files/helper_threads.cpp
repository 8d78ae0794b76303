/*
 * Splits a count of items into contiguous ranges, one for the calling thread and one per helper,
 * and joins every helper before returning.
 */
#include "host/files/internal/helper_threads.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace host {
namespace {

constexpr int kMostHelpers = 4;

}  // namespace

int HelperThreads() {
  // hardware_concurrency may return 0 when unknown; the clamp turns the resulting -1 into no
  // helpers.
  static const int helpers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, kMostHelpers);
  return helpers;
}

void RunInParts(size_t count, const std::function<void(size_t begin, size_t end)>& part) {
  const size_t parts = std::min(count, static_cast<size_t>(HelperThreads()) + 1);
  if (parts <= 1) {
    part(0, count);
    return;
  }
  // Neighbouring ranges share a bound, so none overlap: 10 items in 4 parts start at 0, 2, 5 and
  // 7.
  auto begin = [&](size_t k) { return count * k / parts; };
  std::vector<std::thread> helpers;
  helpers.reserve(parts - 1);
  size_t k = 1;
  for (; k < parts; ++k) {
    try {
      helpers.emplace_back(part, begin(k), begin(k + 1));
    } catch (const std::system_error&) {
      break;
    }
  }
  // The calling thread's own range, and those no helper took.
  part(begin(0), begin(1));
  if (k < parts) part(begin(k), count);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace host
