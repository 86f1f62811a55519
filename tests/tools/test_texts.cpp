// The Czech texts of the equipment file and the maps: no misspellings met before, and nothing
// that the wrapped texts could leave alone at the end or the start of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Art.h"
#include "Xml.h"

namespace {

struct Text {
  std::string where;  // file and group
  std::string group;  // jmeno, popis or task
  bool czech;
  std::string text;
};

// The names, descriptions and tasks of a data file, as the game's XML reader gives them.
std::vector<Text> TextsOf(const std::string& rel) {
  std::vector<Text> out;
  plat::XmlPullReader r;
  EXPECT_TRUE(r.LoadFromFile(art::GameFolder() + "/" + rel)) << rel;
  std::string group;
  while (r.Scan()) {
    const std::string& name = r.CurName();
    if (r.CurPartType() == plat::XmlPullReader::Part::StartTag) {
      if (name != "cz" && name != "us")
        group = name == "jmeno" || name == "popis" || name == "task" ? name : "";
    } else if (!group.empty() && (name == "cz" || name == "us") && !r.CurContent().empty()) {
      out.push_back({rel + " " + group + "/" + name, group, name == "cz", r.CurContent()});
    }
  }
  return out;
}

std::vector<Text> AllTexts() {
  std::vector<Text> all;
  for (const char* rel : {"data/files/parts.xml", "data/files/mapy/1.xml", "data/files/mapy/2.xml",
                          "data/files/mapy/3.xml"}) {
    std::vector<Text> t = TextsOf(rel);
    EXPECT_GE(t.size(), 6u) << rel << ": names, descriptions and tasks in both languages";
    all.insert(all.end(), t.begin(), t.end());
  }
  return all;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

TEST(Texts, NoMisspellingMetBefore) {
  const char* const kWrong[] = {
      "siln\xEDj\x9A\xED",  // silnější
      "silnej\x9A\xED",     // silnější
      "prorazej\xED",       // prorážejí
      "ni\x9Aiv\xFD",       // ničivý
  };
  for (const Text& t : AllTexts()) {
    if (!t.czech) continue;
    const std::string low = LowerAscii(t.text);
    for (const char* wrong : kWrong)
      EXPECT_EQ(low.find(wrong), std::string::npos) << t.where << ": " << t.text;
  }
}

TEST(Texts, NumberAndPercentSignStayOnOneLine) {
  for (const Text& t : AllTexts())
    for (size_t i = 0; i + 2 < t.text.size(); ++i)
      EXPECT_FALSE(IsDigit(t.text[i]) && t.text[i + 1] == ' ' && t.text[i + 2] == '%')
          << t.where << ": " << t.text;
}

TEST(Texts, WrappedCzechTextsGlueOneLetterWordsToTheNext) {
  // Descriptions and tasks wrap: k, s, v, z, o, u, a, i take a no-break space after them.
  const std::string kOneLetter = "ksvzouaiKSVZOUAI";
  int wrapped = 0;
  for (const Text& t : AllTexts()) {
    if (!t.czech || t.group == "jmeno") continue;
    ++wrapped;
    const std::string& s = t.text;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      const bool alone = i == 0 || s[i - 1] == ' ' || s[i - 1] == '#' || s[i - 1] == '\xA0';
      if (alone && kOneLetter.find(s[i]) != std::string::npos && s[i + 1] == ' ')
        ADD_FAILURE() << t.where << ": \"" << s[i] << "\" at " << i << " of " << s;
    }
  }
  EXPECT_EQ(wrapped, 9 + 3 * 2) << "nine upgrade descriptions, three briefings and three tasks";
}

}  // namespace
