// Writing into the boxes as wpost does it: a box made when missing, and a sent message moved
// into SENT.BOX durably. Received messages go in through ReceivingBox (received_box.h). The
// boxes themselves, their listing and the filing names are the mail store's (src/mailstore).
#pragma once

#include <set>
#include <string>

#include "host/host.h"

namespace wpost {

// Makes the box when it is missing. Throws DosError.
void EnsureBox(host::DosFs& fs, const std::string& boxPath);

// Moves a file into another box under mailstore::FreeFilingName (the name renumbered as the
// filing program renumbers a taken one) and flushes both directories; when the boxes lie on
// different file systems, a flushed copy is made there first (written whole before it has its
// name, never over a file) and only then is the original deleted. Returns the new name.
// Throws DosError.
std::string MoveIntoBox(host::DosFs& fs, const std::string& fromBox, const std::string& name,
                        const std::string& toBox, std::set<std::string>& taken);

}  // namespace wpost
