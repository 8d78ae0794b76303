// The "ENVELOPE DATA" form of a new message: To and CC of six lines each and the subject,
// laid out and visited as in the filing program's forward form.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/host.h"
#include "mailstore/forward_envelope.h"

namespace compose {

// The fields filled in when the user goes on with F2 (To line 1 is never empty then), or
// nothing when F10 cancels. The form starts from `kept` (an envelope whose text could not be
// written) when there is one, and says so. F3 runs `attach` (the step that attaches files),
// which returns the line that tells what is attached; the form then comes back as it was.
// F4 in a To or CC line opens the address list of the book in dataPath.
std::optional<mailstore::ForwardEnvelopeFields> EnvelopeForm(
    host::Host& host, const std::string& ownName, const std::string& dataPath,
    const std::optional<mailstore::ForwardEnvelopeFields>& kept = std::nullopt,
    const std::function<std::string()>& attach = {});

}  // namespace compose
