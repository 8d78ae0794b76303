// Writing into the boxes as wpost does it: a received message into the in box under a free
// 8.3 name, and a sent message moved into SENT.BOX, each durably. The boxes themselves, their
// listing and the filing names are the mail store's (src/mailstore).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace wpost {

// Makes the box when it is missing. Throws DosError.
void EnsureBox(host::DosFs& fs, const std::string& boxPath);

// A name for a received message: "IN" + MMDDYY + "." + 001..999 for the day of receipt
// (date "MM-DD-YYYY"), the lowest number not taken; when all are, "I1" + MMDDYY, ... "I9".
// Empty when every one of them is taken.
std::string FreeReceivedName(const std::set<std::string>& taken, std::string_view date);

// Writes the lines (CR LF after each) into the box under a free name: into a temporary file
// whose name begins with "." (no scan lists it), flushed to the disk, renamed to the free
// name (never replacing a file), and the box directory flushed. Adds the name to `taken` and
// returns it. `flushed`, when given, is called once the temporary file is on the disk.
// Throws DosError; the temporary file is removed on failure.
std::string WriteIntoBox(host::DosFs& fs, const std::string& boxPath,
                         const std::vector<std::string>& lines, std::set<std::string>& taken,
                         std::string_view date, const std::function<void()>& flushed = {});

// Moves a file into another box under mailstore::FreeFilingName (the name renumbered as the
// filing program renumbers a taken one) and flushes both directories; when the
// boxes lie on different file systems, a flushed copy is made the same way as WriteIntoBox
// writes, and only then is the original deleted. Returns the new name. Throws DosError.
std::string MoveIntoBox(host::DosFs& fs, const std::string& fromBox, const std::string& name,
                        const std::string& toBox, std::set<std::string>& taken);

}  // namespace wpost
