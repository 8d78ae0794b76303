// What the user types in their editor, what the box file keeps, and what goes on the wire:
// the editor works in the user's character set (UTF-8), the boxes keep the PC character set,
// and the mail is sent in UTF-8. A character the PC set cannot hold is one "?" all the way.
#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mailstore/message_parts.h"
#include "outside/common/edit_file.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"
#include "outside/wpost/format/rfc5322_builder.h"
#include "support/run_child.h"
#include "support/support.h"

namespace {

const std::vector<std::string> kReply = {"From:   JSMITH", "To:     jane@example.org",
                                         "CC:     ", "Subj:   RE: news", "Text: "};

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The body of a built mail with its transfer encoding undone, and its charset.
std::pair<std::string, std::string> WireBody(const std::string& bytes) {
  wpost::InitMimeLibraries();
  wpost::GObjectPtr<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  wpost::GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  wpost::GObjectPtr<GMimeMessage> mail(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!mail) return {};
  GMimeObject* part = g_mime_message_get_mime_part(mail.get());
  wpost::GObjectPtr<GMimeStream> memory(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(part)), memory.get());
  GByteArray* body = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
  return {std::string(reinterpret_cast<const char*>(body->data), body->len),
          charset ? charset : ""};
}

TEST(TypedText, InTheEditorInTheBoxFileAndOnTheWire) {
  struct Case {
    const char* name;
    std::string typed;  // UTF-8, as the editor saves it
    std::string box;    // CP437
    std::string wire;   // UTF-8
    std::size_t replaced;
  } cases[] = {
      {"e acute", "Caf\u00e9", "Caf\x82", "Caf\u00e9", 0},
      {"sharp s", "Stra\u00dfe",
       "Stra\xE1"
       "e",
       "Stra\u00dfe", 0},
      {"u umlaut", "J\u00fcrgen M\u00fcller", "J\x81rgen M\x81ller", "J\u00fcrgen M\u00fcller", 0},
      {"euro sign", "5 \u20ac", "5 ?", "5 ?", 1},
      {"Japanese", "\u65e5\u672c", "??", "??", 2},
      {"emoji", "ok \U0001F600!", "ok ?!", "ok ?!", 1},
      {"all in one line", "\u00e9\u00df\u00fc\u20ac\u65e5\u672c\U0001F600", "\x82\xE1\x81????",
       "\u00e9\u00df\u00fc????", 4},
  };
  testing_support::TestHost t;
  t.programs.installed = {"sh"};
  t.programs.onShell = [](const std::vector<std::string>& argv) {
    const int status = testing_support::RunChild(argv);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  };
  t.WriteBytes("bin/edit", "#!/bin/sh\ncat \"$TYPED_FILE\" >> \"$1\"\n");
  chmod(t.Path("bin/edit").c_str(), 0755);
  setenv("TYPED_FILE", t.Path("typed.txt").c_str(), 1);
  outside::EditorEnvironment editors;
  editors.visual = t.Path("bin/edit").string();
  editors.charset = "UTF-8";

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.WriteLines("MAIL/OUT.BOX/OUT.001", kReply);
    t.WriteBytes("typed.txt", c.typed + "\n");
    auto outcome = outside::EditWithUserEditor(*t.host, t.Path("MAIL/OUT.BOX/OUT.001").string(),
                                               "OUT.001", editors);
    ASSERT_EQ(outcome.status, outside::EditStatus::Saved)
        << testing::PrintToString(outcome.problem);
    EXPECT_EQ(outcome.replacedTyped, c.replaced);
    EXPECT_EQ(outcome.replacedShown, 0u);
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.001"), CrLf(kReply) + c.box + "\r\n");

    auto message = mailstore::ReadMessageParts(t.ReadLines("MAIL/OUT.BOX/OUT.001"));
    auto built = wpost::BuildRfc5322(message, "jsmith@example.org", 0, "id@example.org");
    ASSERT_EQ(built.error, "");
    auto [body, charset] = WireBody(built.bytes);
    EXPECT_EQ(body, c.wire + "\n");
    EXPECT_EQ(charset, "utf-8");
  }
  unsetenv("TYPED_FILE");
}

}  // namespace
