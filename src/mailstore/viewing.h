// Which kind of viewer an attachment is handed to, by the type its bytes show (never the type
// or name the sender gave): documents, pictures, sound and film go as they are, any other
// text as plain text (so that no script is run as one), and programs never.
#pragma once

#include <string>
#include <string_view>

namespace mailstore {

struct Viewing {
  std::string type;      // the type the viewer is chosen by; empty when the file is not shown
  bool program = false;  // it is a program: never run, never shown
};

Viewing ViewingFor(std::string_view typeByBytes);

}  // namespace mailstore
