// The configuration form's help lines: each one fits row 23, and none runs on into row 24.
#include "outside/config/config_form.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;

TEST(ConfigFormHelp, EveryHelpLineFitsInsideItsRow) {
  for (int f = 0; f < config::kFieldCount; ++f) {
    const std::string_view help = config::FieldHelp(static_cast<config::Field>(f));
    EXPECT_FALSE(help.empty()) << f;
    EXPECT_LE(help.size(), kit::kHelpWidth) << help;
  }
}

TEST(ConfigFormHelp, EachHelpLineStandsAloneOnRow23AndRow24StaysClean) {
  testing_support::TestHost t;
  ScreenAtEachKey keys(t.keys, t.display);
  host::Host host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings};
  // ENTER through every field of both pages, back to the first, then F10.
  for (int f = 0; f < config::kFieldCount; ++f) t.keys.Key(kEnter);
  t.keys.Key(F(10));
  config::ConfigValues values;
  config::FormRules rules;
  rules.programFound = [](const std::string&) { return true; };
  rules.save = [](const config::ConfigValues&) { return std::nullopt; };
  ASSERT_FALSE(config::ConfigForm(host, values, rules));

  ASSERT_EQ(keys.screens.size(), static_cast<size_t>(config::kFieldCount + 1));
  for (int f = 0; f <= config::kFieldCount; ++f) {
    const std::string help(config::FieldHelp(static_cast<config::Field>(f % config::kFieldCount)));
    std::string expected = " " + help;
    expected.resize(80, ' ');
    EXPECT_EQ(keys.screens[f][22], expected) << "field " << f;
    EXPECT_EQ(keys.screens[f][23], std::string(80, ' ')) << "after the help of field " << f;
  }
}

}  // namespace
}  // namespace outside_tests
