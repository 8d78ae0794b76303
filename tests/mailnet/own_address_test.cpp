// The check of the user's own address line: a bare address or one with a name, as the
// communications program's mail library takes it as one mailbox.
#include "mailnet/own_address.h"

#include <gtest/gtest.h>

namespace mailnet {
namespace {

TEST(OwnAddress, BareAndNamedFormsGiveTheNameAndTheAddress) {
  struct Case {
    const char* text;
    const char* name;
    const char* address;
  } cases[] = {
      {"alice@example.test", "", "alice@example.test"},
      {"  alice@example.test  ", "", "alice@example.test"},
      {"Alice Example <alice@example.test>", "Alice Example", "alice@example.test"},
      {"<alice@example.test>", "", "alice@example.test"},
      {"\"Example, Alice\" <alice@example.test>", "Example, Alice", "alice@example.test"},
      {"\"Al \\\"The Pal\\\" Ex\" <al@example.test>", "Al \"The Pal\" Ex", "al@example.test"},
      {"J. R. Smith <jr@example.test>", "J. R. Smith", "jr@example.test"},
      {"J\x81rgen M\x81ller <j@example.test>", "J\x81rgen M\x81ller", "j@example.test"},
  };
  for (const Case& c : cases) {
    const OwnAddress own = ParseOwnAddress(c.text);
    EXPECT_EQ(own.error, "") << c.text;
    EXPECT_EQ(own.name, c.name) << c.text;
    EXPECT_EQ(own.address, c.address) << c.text;
  }
  EXPECT_EQ(ParseOwnAddress("   ").error, "") << "an empty line is allowed";
}

TEST(OwnAddress, WhatIsNoOneMailboxIsRefused) {
  for (const char* text : {
           "bob",                               // no domain
           "bob smith@example.org",             // a blank in the address
           "a@b@example.org",                   // two at signs
           "Ann <ann@example.org",              // not closed
           "Ann <ann@example.org> more",        // something after it
           "Ann <ann smith@example.org>",       // a blank inside the brackets
           "Ann <>",                            // nothing inside
           "\"Lee, Ann <ann@example.org>",      // a quote not closed
           "\"Lee\" Ann\" <ann@example.org>",   // a quote too many
           "Ann\tLee <ann@example.org>",        // a control character
           "ann@example.org, bob@example.org",  // two addresses
           "J\x81rgen@example.org",             // a PC letter in the address itself
       }) {
    EXPECT_NE(ParseOwnAddress(text).error, "") << text;
  }
  EXPECT_EQ(ParseOwnAddress("Lee, Ann <ann@example.org>").error, kNameNeedsQuotes);
}

}  // namespace
}  // namespace mailnet
