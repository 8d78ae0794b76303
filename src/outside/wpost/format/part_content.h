// The content of one part of a mail, its transfer encoding (base64, quoted-printable,
// uuencode) undone by GMime's filters, read a piece at a time from where it lies.
#pragma once

#include <functional>
#include <string_view>

#include "host/random_reader.h"
#include "outside/wpost/format/mime_walk.h"

namespace wpost {

// Calls `piece` with the decoded bytes in order; stops early when it returns false.
void DecodePart(const host::RandomReader& mail, const MailPart& part,
                const std::function<bool(std::string_view)>& piece);

// The raw bytes from `begin` to `end`, in pieces.
void CopyBytes(const host::RandomReader& mail, long long begin, long long end,
               const std::function<bool(std::string_view)>& piece);

}  // namespace wpost
