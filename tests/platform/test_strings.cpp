#include <gtest/gtest.h>

#include <string>

#include "Strings.h"

namespace {

TEST(Strings, TrimTakesBlanksOffBothEndsOnly) {
  const struct {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  a b  ", "a b"},
      {"\tkey\r\n", "key"},
      {"\xA0x\xA0", "\xA0x\xA0"},  // a non-breaking space of Windows-1250 is no blank
      {"\vx\f", "\vx\f"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Trim(c.in), c.want) << '"' << c.in << '"';
}

TEST(Strings, CaseFoldsOnlyTheAsciiLetters) {
  EXPECT_EQ(plat::LowerCase("Info.INI"), "info.ini");
  EXPECT_EQ(plat::LowerCase("@[`{Z"), "@[`{z");
  EXPECT_EQ(plat::LowerCase("\xC8\x8A"), "\xC8\x8A");  // Windows-1250 capitals stay

  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"", "", true},           {"True", "tRUE", true}, {"ship", "Ship", true},
      {"ship", "ships", false}, {"[", "{", false},      {"@", "`", false},
      {"\xC8", "\xE8", false},  // c with caron: only ASCII letters fold
      {"a1_B", "A1_b", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::SameText(c.a, c.b), c.same) << '"' << c.a << "\" \"" << c.b << '"';
  EXPECT_FALSE(plat::SameText(std::string("a\0b", 3), "a"));  // the whole text counts
}

}  // namespace
