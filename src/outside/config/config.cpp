/*
 * Runs one configuration session, from the record received to the chain back to WIREPOST. The
 * parameter file becomes a list, the list becomes the form's values, and the form calls the save
 * rule while it is still open, so a failed save can be corrected there. The record changes only
 * after a successful save; otherwise it goes back as it came.
 */
#include "outside/config/config.h"

#include "host/files/host_files.h"
#include "host/process/environment.h"
#include "kit/program.h"
#include "outside/common/chain_on.h"
#include "outside/common/handoff_check.h"
#include "outside/common/notice.h"
#include "outside/config/config_form.h"
#include "outside/config/config_save.h"

namespace config {

namespace {

constexpr const char* kTitle = "WIREPOST CONFIGURATION";

// A system that was never configured (no drive) starts from what the schema offers.
void FillDefaults(ConfigValues& values) {
  // A drive marks a configured system, whose blank lines must stay blank.
  if (!values.drive.empty()) return;
  for (int f = 0; f < kFieldCount; ++f) {
    std::string& value = values.Of(static_cast<Field>(f));
    if (value.empty()) value = kit::SchemaOf(LineOf(static_cast<Field>(f))).offered;
  }
}

[[noreturn]] void ReturnToMain(host::Host& host, const kit::HandoffRecord& record) {
  outside::ChainOn(host, kTitle, record, "WIREPOST");
}

}  // namespace

bool ProgramFound(const std::string& program) {
  // A slash means a path, which is tested as it stands and not searched for on PATH.
  if (program.find('/') != std::string::npos) return host::HostFileExists(program);
  return host::ProgramOnPath(program);
}

void RunConfig(host::Host& host, const std::optional<kit::HandoffRecord>& received,
               const ProgramFinder& programFound) {
  if (!received) outside::RefuseStart(host);
  kit::HandoffRecord record = *received;

  // When the file does not exist, this blank list is what the form starts from.
  kit::ParameterList list(kit::kParameterLinesKept);
  try {
    list = kit::ReadParameterFile(host, record.systemPath, kit::kParameterLinesKept);
  } catch (const host::DosError& error) {
    if (error.code != host::dos::kFileNotFound) {
      outside::ShowNotice(host, kTitle,
                          {"The parameter file " + kit::ParameterFilePath(record.systemPath) +
                               " cannot be read, so it is left as it is.",
                           error.what()});
      ReturnToMain(host, record);
    }
  }
  ConfigValues values = ValuesFromParameters(list);
  FillDefaults(values);
  FormRules rules;
  rules.passwordStored = !list.Line(kit::param::kPassword).empty();
  rules.serverPasswordStored = !list.Line(kit::param::kServerPassword).empty();
  rules.passwordOffset = host.settings.passwordOffset;
  rules.programFound = programFound;
  // The list is passed by value, so a failed save leaves the one read here unchanged for the next
  // try.
  rules.save = [&](const ConfigValues& checked) {
    return SaveConfiguration(host, record.systemPath, list, checked);
  };
  if (ConfigForm(host, values, rules)) {
    // The password may be new: the main program asks for it again.
    record.entryAction.clear();
    record.dataPath = DataPathOf(values);
    // The data path begins with its drive: "C:\MAIL" gives "C".
    record.systemDrive = record.dataPath.substr(0, 1);
    record.printerPort = values.printer;
  }
  ReturnToMain(host, record);
}

}  // namespace config
