/*
 * Starts GMime and libxml2 under std::call_once, so a second thread waits until both are ready.
 */
#include "outside/wpost/format/mime_library.h"

#include <gmime/gmime.h>
#include <libxml/parser.h>

#include <mutex>

namespace wpost {

void InitMimeLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_mime_init();
    xmlInitParser();
  });
}

}  // namespace wpost
