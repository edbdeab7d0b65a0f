/*
 * Checks that ErrorJson wraps a message as a refusal object and escapes the quotes and newlines in
 * its text.
 */
#include "web/error_json.h"

#include <gtest/gtest.h>

namespace quintet {
namespace {

TEST(ErrorJson, IsARefusalWithItsText) {
  EXPECT_EQ(ErrorJson("move 2 (a20): the square is taken"),
            R"({"ok":false,"error":"move 2 (a20): the square is taken"})");
  EXPECT_EQ(ErrorJson("a \"quoted\"\nline"), R"({"ok":false,"error":"a \"quoted\"\nline"})");
}

}  // namespace
}  // namespace quintet
