/*
 * Passes control to the kit's ChainTo and turns a DosError from it into a notice.
 */
#include "outside/common/chain_on.h"

#include <string>

#include "host/files/dos_error.h"
#include "kit/program.h"
#include "outside/common/notice.h"

namespace outside {

void ChainOn(host::Host& host, std::string_view title, const kit::HandoffRecord& record,
             std::string_view program) {
  try {
    kit::ChainTo(host, record, program);
  } catch (const host::DosError& error) {
    ShowNotice(host, title, {std::string(program) + " could not be started: " + error.what()});
  }
  // Stands after the catch, so that the way out past a notice is an exception too, as [[noreturn]]
  // demands.
  throw kit::EndProgram{1};
}

}  // namespace outside
