// What a box's normal scan shows of a message: the name and the subject of its envelope.
#pragma once

#include <string>
#include <string_view>

#include "host/files/dos_directory.h"

namespace mailstore {

struct ScanEnvelope {
  std::string name;  // from the last line holding the name label before the subject
  std::string subject;
};

// Reads the lines of the box's message `name` (listed as a file of `size` bytes) up to its
// first "Subj: " line: the last line holding nameMark ("From: ", or "To: " in a box that
// lists recipients) gives the name, the "Subj: " line the subject, 30 characters each from
// column 9. Lines are taken whole whatever their bytes or length. Throws DosError when the
// message cannot be opened or read.
ScanEnvelope ReadScanEnvelope(host::DosDirectory& box, std::string_view name,
                              unsigned long long size, std::string_view nameMark);

}  // namespace mailstore
