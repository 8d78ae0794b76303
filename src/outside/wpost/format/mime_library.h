// The mail libraries wpost uses (GMime, libxml2) need one initialisation per process.
#pragma once

namespace wpost {

// Initialises GMime and libxml2 on the first call; later calls do nothing. Thread-safe.
void InitMimeLibraries();

}  // namespace wpost
