// Inputs the fuzz targets found or that fuzzing showed must hold, kept as tests.
#include <gtest/gtest.h>

#include <string>

#include "host/files/dos_error.h"
#include "host/files/internal/dos_path.h"
#include "host/text/cp437.h"
#include "support/support.h"

namespace {

using testing_support::TestHost;

// The host path as a system call sees it: up to the first zero byte.
std::string AsSystemCallSees(const std::string& path) {
  return path.substr(0, path.find('\0'));
}

// A zero byte inside a component once hid a ".." from the mapping, so that the path led to the
// parent of the drive's root (found by dos_path_fuzzer with the input "..\0").
TEST(HostileInput, ZeroByteInADosPathDoesNotLeaveTheDrive) {
  TestHost t;
  t.WriteLines("MAIL/IN.BOX/MSG.001", {"From:   A"});
  const std::string root = t.root.string();
  for (const std::string& path : {std::string("C:..\0", 5), std::string("C:\\..\0\\etc", 10),
                                  std::string("C:\\MAIL\\..\0..\\..", 16),
                                  std::string("C:\\MAIL\\IN.BOX\\..\0\\..\\..\\x", 26)}) {
    SCOPED_TRACE(testing::PrintToString(path));
    const host::HostLocation loc = host::LocateDosPath(path, t.settings);
    const std::string seen = AsSystemCallSees(loc.path);
    EXPECT_TRUE(seen == root || seen.starts_with(root + "/")) << seen;
    EXPECT_EQ(seen.find(".."), std::string::npos) << seen;
  }
  // The file layer refuses such a name outright.
  try {
    t.dosfs->Open(std::string("C:\\..\0\\x", 7), host::OpenMode::Output);
    ADD_FAILURE() << "a name with a zero byte was opened";
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, host::dos::kBadFileName);
  }
}

// No byte of a message reaches the terminal as a control character: every one of the 256
// codes shows as a printable character, so ESC, CSI (0x9B), OSC and the C1 codes 0x80-0x9F
// are letters and signs of the PC character set on the screen.
TEST(HostileInput, EveryByteShowsAsAPrintableCharacter) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char32_t ch = host::Cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_GE(ch, U' ');
    EXPECT_FALSE(ch >= 0x7F && ch <= 0x9F);  // DEL and the C1 controls
    EXPECT_FALSE(ch >= 0xD800 && ch <= 0xDFFF);
    const std::string utf8 = host::Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    for (unsigned char c : utf8) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
  }
}

}  // namespace
