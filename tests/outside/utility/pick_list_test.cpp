// The disk utilities' pick lists: any number the list holds is taken whole, and a number past
// its end is refused, never cut to another entry.
#include "outside/utility/pick_list.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;

// A list of `count` rows, "1" to its count.
utility::PickList ListOf(size_t count) {
  utility::PickList list;
  list.title = "PURGED MESSAGES";
  list.prompt = "Number of the message to bring back: ";
  list.leave = "RETURN";
  for (size_t i = 1; i <= count; ++i) list.rows.push_back(std::to_string(i));
  return list;
}

struct Picked {
  int number;
  int beeps;
};

Picked Pick(size_t count, const std::string& typed) {
  testing_support::TestHost t;
  t.keys.Type(typed).Key(kEnter).Key(F(10));
  const utility::PickList list = ListOf(count);
  int page = 0;
  const int number = utility::PickFromList(*t.host, list, page);
  return {number, t.screen.beeps};
}

TEST(PickList, TakesAnyNumberItsListHoldsAndRefusesOnePastTheEnd) {
  struct Case {
    size_t count;
    std::string typed;
    int number;  // 0: refused, and F10 ended the list
  };
  const Case cases[] = {
      {100001, "100001", 100001},
      {100001, "1000", 1000},
      {100001, "100002", 0},
      {100001, "1000010", 0},
      {9, "9", 9},
      {9, "12", 0},
      {9, "0", 0},
      {9, "09", 9},
      {9999, "99990", 0},
      {9, "123456789", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " rows, typed " + c.typed);
    const Picked picked = Pick(c.count, c.typed);
    EXPECT_EQ(picked.number, c.number);
    EXPECT_EQ(picked.beeps, c.number == 0 ? 1 : 0) << "a refusal beeps once";
  }
}

TEST(PickList, ATenthDigitBeepsAndTheFieldStaysWhole) {
  const Picked picked = Pick(100001, "1234567890");
  EXPECT_EQ(picked.number, 0);
  EXPECT_EQ(picked.beeps, 2) << "the tenth digit, then the refusal of 123456789";
}

}  // namespace
}  // namespace outside_tests
