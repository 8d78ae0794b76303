// The "ENVELOPE DATA" form of a new message: To and CC of six lines each and the subject,
// laid out and visited as in the filing program's forward form.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "mailstore/forward_envelope.h"

namespace compose {

// The fields filled in when the user goes on with F2 (To line 1 is never empty then), or
// nothing when F10 cancels.
std::optional<mailstore::ForwardEnvelopeFields> EnvelopeForm(host::Host& host,
                                                             const std::string& ownName);

}  // namespace compose
