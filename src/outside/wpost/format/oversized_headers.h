// Mail headers far larger than mail ever needs (a To of 100,000 addresses, a header line of a
// megabyte) are cut down before GMime parses the mail, so that importing one stays quick.
#pragma once

#include <cstddef>
#include <string>

namespace wpost {

// A header whose text (continuation lines included) is longer than this is cut down.
inline constexpr size_t kLargestHeader = 16 * 1024;
// Addresses kept of a To or Cc header that is cut down.
inline constexpr size_t kAddressesKept = 100;

struct HeaderCuts {
  bool any = false;
  long toAddresses = -1;  // the number of addresses of a To header that was cut, else -1
  long ccAddresses = -1;  // likewise for Cc
};

// Rewrites the header block of raw in place: a To or Cc header that is too long keeps its
// first addresses (and its count is returned); any other header that is too long keeps its
// first kLargestHeader characters, on one line. The body is not touched.
HeaderCuts CutOversizedHeaders(std::string& raw);

}  // namespace wpost
