/*
 * Checks the IniFile reader and writer on small files written byte for byte into a temporary
 * folder. The reading tests share one sample text and pin down which values convert and which fall
 * back to the caller's default. The writing tests set values, call UpdateFile, then compare the
 * raw bytes or read them through a second IniFile, so that what they see comes from the disk and
 * not from the first object's memory. Files the program rewrites must keep the user's comments,
 * spacing and line breaks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Errors.h"
#include "Files.h"
#include "Ini.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct IniTemp : ::testing::Test {
  testutil::TempFolder folder;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(folder.Make("ini"));
    dir = folder.Path().string();
  }
  void TearDown() override { folder.Leave(); }
  // Binary mode matters here: the tests compare CR LF and LF exactly. A second call with the same
  // name replaces the file.
  std::string Put(const std::string& text, const std::string& name = "info.ini") {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Get(const std::string& path) {
    std::string s;
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded and
    // an empty string is returned.
    EXPECT_TRUE(plat::ReadWholeFile(path, s));
    return s;
  }
};

// Line breaks are mixed on purpose: the last section uses LF alone and has blanks inside its
// brackets.
const char* kSample =
    "; unit type\r\n"
    "[Ship]\r\n"
    "  Name  =  Stihac Mk2  \r\n"
    "HP=120\r\n"
    "Hex1=$FFFFFFFF\r\n"
    "Hex2=x1F\r\n"
    "Hex3=0x10\r\n"
    "Neg=-40\r\n"
    "Big=2147483648\r\n"
    "Speed=2,5\r\n"
    "Point=2.5\r\n"
    "Empty=\r\n"
    "Word=true\r\n"
    "Two=2\r\n"
    "Zero=0\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "Color1=$FF0000FF\r\n"
    "Color2=red\r\n"
    "Color3=\r\n"
    "\r\n"
    "[Weapon2]\r\n"
    "; nothing here\r\n"
    "[ weapon1 ]\n"
    "Kind=3\n";

TEST_F(IniTemp, IntegerTable) {
  plat::IniFile ini(Put(kSample));
  // The default of -5 marks values that did not convert. Hex may start with $, x or 0x, and
  // $FFFFFFFF fills all 32 bits and reads as -1. The decimal 2147483648 is one more than an
  // int32_t can hold and gives the default, not a wrapped number.
  struct Case {
    const char* key;
    int32_t want;
  } cases[] = {
      {"HP", 120},   {"Hex1", -1},  {"Hex2", 31},  {"Hex3", 16}, {"Neg", -40}, {"Big", -5},
      {"Speed", -5}, {"Point", -5}, {"Empty", -5}, {"Word", -5}, {"Name", -5}, {"Missing", -5},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("Ship", c.key, -5), c.want) << c.key;
  EXPECT_EQ(ini.ReadInteger("NoSection", "HP", 9), 9);
}

TEST_F(IniTemp, BooleanIsANonZeroInteger) {
  plat::IniFile ini(Put(kSample));
  // Any integer but zero is true, so 2 and -40 both count. The text "true" is no integer and
  // yields the default, which is why Word is tried with both defaults.
  struct Case {
    const char* key;
    bool def, want;
  } cases[] = {
      {"Two", false, true},    {"Neg", false, true},   {"Zero", true, false},
      {"Hex1", false, true},   {"Word", false, false}, {"Word", true, true},
      {"Point", false, false}, {"Empty", true, true},  {"Missing", true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadBool("Ship", c.key, c.def), c.want) << c.key;
}

TEST_F(IniTemp, FloatNeedsTheDecimalComma) {
  plat::IniFile ini(Put(kSample));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "Speed", 9), 2.5);
  // A decimal point does not convert, so the default 9 comes back rather than 2 or 2.5.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "Point", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "HP", 9), 120);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "Empty", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "Word", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Ship", "Missing", 0.5), 0.5);
}

TEST_F(IniTemp, StringsTrimmedEmptyAndMissing) {
  plat::IniFile ini(Put(kSample));
  // Blanks are trimmed at the ends but kept inside the value. A key that is present but empty
  // gives an empty string, where the number readers would give the default.
  EXPECT_EQ(ini.ReadString("Ship", "Name", "x"), "Stihac Mk2");
  EXPECT_EQ(ini.ReadString("Ship", "Empty", "x"), "");
  EXPECT_EQ(ini.ReadString("Ship", "Missing", "x"), "x");
  // Repeated keys: the first one counts.
  EXPECT_EQ(ini.ReadString("Ship", "Dup", "x"), "first");
}

TEST_F(IniTemp, NamesIgnoreCase) {
  plat::IniFile ini(Put(kSample));
  EXPECT_EQ(ini.ReadInteger("SHIP", "hp", 0), 120);
  EXPECT_EQ(ini.ReadInteger("ship", "Hp", 0), 120);
  EXPECT_EQ(ini.ReadInteger("Weapon1", "KIND", 0), 3);
  EXPECT_TRUE(ini.ValueExists("sHiP", "eMpTy"));
}

TEST_F(IniTemp, SectionExistsOnlyWithAKey) {
  plat::IniFile ini(Put(kSample));
  EXPECT_TRUE(ini.SectionExists("Ship"));
  EXPECT_TRUE(ini.SectionExists("weapon1"));
  EXPECT_FALSE(ini.SectionExists("Weapon2"));
  EXPECT_FALSE(ini.SectionExists("Weapon3"));
  // Names are listed trimmed and in file order. Weapon2 holds just a comment, so it is left out.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Ship", "weapon1"}));
  EXPECT_TRUE(ini.ValueExists("Ship", "Empty"));
  EXPECT_FALSE(ini.ValueExists("Ship", "Missing"));
  EXPECT_FALSE(ini.ValueExists("Weapon2", "Kind"));
}

TEST_F(IniTemp, ColorConvertsOrRaisesNamingFileAndKey) {
  std::string path = Put(kSample);
  plat::IniFile ini(path);
  EXPECT_EQ(ini.ReadColor("Ship", "Color1"), 0xFF0000FFu);
  // Without a default of its own, a missing colour reads as opaque white.
  EXPECT_EQ(ini.ReadColor("Ship", "Missing"), 0xFFFFFFFFu);
  EXPECT_EQ(ini.ReadColor("Ship", "Missing", "$80FF0000"), 0x80FF0000u);
  // Unlike the number readers, a colour that is present but wrong or empty raises an error and
  // does not fall back quietly.
  for (const char* key : {"Color2", "Color3"}) {
    try {
      ini.ReadColor("Ship", key);
      ADD_FAILURE() << key << " did not raise";
    } catch (const plat::ConvertError& e) {
      EXPECT_EQ(e.File(), path);
      EXPECT_EQ(e.Key(), key);
    }
  }
  // The default is text and goes through the same conversion, so a bad default raises as well.
  EXPECT_THROW(ini.ReadColor("Ship", "Missing", "white"), plat::ConvertError);
}

TEST_F(IniTemp, MissingFileReadsEmptyAndIsNotCreated) {
  std::string path = dir + "/setup.txt";
  plat::IniFile ini(path);
  EXPECT_TRUE(ini.ReadBool("Setup", "Music", true));
  EXPECT_FALSE(ini.SectionExists("Setup"));
  EXPECT_FALSE(plat::FileExists(path));
}

TEST_F(IniTemp, OddLinesAreSkipped) {
  // The line before any section belongs to none, even behind a byte order mark. A value starts
  // after the first equals sign, so K holds "v=w", and a header without its closing bracket still
  // opens section B.
  plat::IniFile ini(
      Put("\xEF\xBB\xBFKey=before any section\n"
          "[A]\n"
          "no equals sign\n"
          "=no key\n"
          "  ; indented comment\n"
          "K=v=w\n"
          "[B\n"
          "X=1\n"));
  EXPECT_FALSE(ini.ValueExists("", "Key"));
  EXPECT_EQ(ini.ReadString("A", "K", ""), "v=w");
  EXPECT_EQ(ini.ReadString("A", "no equals sign", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("B", "X", 0), 1);
}

TEST_F(IniTemp, WriterKeepsOtherSectionsAndKeys) {
  std::string path = Put("[Other]\nKeep=yes\n[Setup]\nMusic=0\nExtra=5\n[Empty]\n", "setup.txt");
  {
    plat::IniFile ini(path);
    ini.WriteBool("Setup", "Music", true);
    // Section names match without regard to case when writing too, so this joins [Setup] and does
    // not start a second section.
    ini.WriteBool("SETUP", "Sound", false);
    ini.WriteInteger("New", "Count", -3);
    // CR and LF each become one blank, which is why two blanks are expected when the value is read
    // back.
    ini.WriteString("Setup", "Name", "two\r\nlines");
    ASSERT_TRUE(ini.UpdateFile());
  }
  plat::IniFile back(path);
  EXPECT_EQ(back.ReadString("Other", "Keep", ""), "yes");
  EXPECT_EQ(back.ReadString("Setup", "Music", ""), "1");
  EXPECT_EQ(back.ReadString("Setup", "Sound", ""), "0");
  EXPECT_EQ(back.ReadInteger("Setup", "Extra", 0), 5);
  EXPECT_EQ(back.ReadInteger("New", "Count", 0), -3);
  // A line break in a value cannot start a new key.
  EXPECT_EQ(back.ReadString("Setup", "Name", ""), "two  lines");
  EXPECT_FALSE(back.ValueExists("Setup", "lines"));
  std::string text = Get(path);
  // A changed key stays on its line, ahead of Extra, and a new key follows the last one its
  // section had.
  EXPECT_LT(text.find("Music=1"), text.find("Extra=5"));
  EXPECT_LT(text.find("Extra=5"), text.find("Sound=0"));
  EXPECT_EQ(back.Sections(), (std::vector<std::string>{"Other", "Setup", "New"}));
}

// Writing keys changes only their own lines and adds the missing ones: every other line of the
// file stays as it was, byte for byte.
TEST_F(IniTemp, WriterKeepsEveryOtherLine) {
  struct Write {
    const char *section, *key, *value;
  };
  struct Case {
    const char* name;
    std::string before;
    std::vector<Write> writes;
    // The expected bytes fix the layout rules. Blanks before the key and around the equals sign
    // survive a change, but blanks after the old value go: "  Music = 1  " becomes "  Music = 0".
    // New keys follow the section's last key, ahead of trailing comments, in the order written. An
    // appended section is set off by one blank line, and a missing final line break is added
    // first.
    std::string after;
  } cases[] = {
      {"comments, blanks and a second section",
       "; settings\n"
       "Stray=1\n"
       "\n"
       "[Setup]\n"
       "; sound\n"
       "  Music = 1  \n"
       "\n"
       "Autosave=1\n"
       "; end of setup\n"
       "\n"
       "[Keys]\n"
       "Music=1\n",
       {{"Setup", "Music", "0"}, {"Setup", "Sound", "1"}, {"Setup", "CzechLanguage", "0"}},
       "; settings\n"
       "Stray=1\n"
       "\n"
       "[Setup]\n"
       "; sound\n"
       "  Music = 0\n"
       "\n"
       "Autosave=1\n"
       "Sound=1\n"
       "CzechLanguage=0\n"
       "; end of setup\n"
       "\n"
       "[Keys]\n"
       "Music=1\n"},
      {"CR LF and a byte order mark kept",
       "\xEF\xBB\xBF; top\r\n[Setup]\r\nMusic=1\r\n",
       {{"Setup", "Music", "0"}, {"Setup", "Sound", "0"}},
       "\xEF\xBB\xBF; top\r\n[Setup]\r\nMusic=0\r\nSound=0\r\n"},
      {"the first of repeated keys changes, its name as the file writes it",
       "[Setup]\r\nMusic=1\r\nMusic=1\r\n",
       {{"Setup", "music", "0"}},
       "[Setup]\r\nMusic=0\r\nMusic=1\r\n"},
      {"a repeated section header: new keys after the last key of the section",
       "[Setup]\nMusic=1\n[Other]\nX=1\n[SETUP]\nSound=1\n; tail\n",
       {{"Setup", "Music", "0"}, {"Setup", "Sound", "0"}, {"Setup", "Vsync", "1"}},
       "[Setup]\nMusic=0\n[Other]\nX=1\n[SETUP]\nSound=0\nVsync=1\n; tail\n"},
      {"a section without keys gets them after its header",
       "[Setup]\n; none yet\n[Keys]\nFire=57\n",
       {{"Setup", "Music", "1"}},
       "[Setup]\nMusic=1\n; none yet\n[Keys]\nFire=57\n"},
      {"a missing section goes at the end",
       "[Keys]\nFire=57\n; end",
       {{"Setup", "Music", "1"}, {"Keys", "Fire", "57"}},
       "[Keys]\nFire=57\n; end\n\n[Setup]\nMusic=1\n"},
      {"after a blank last line no second blank",
       "; only a comment\r\n\r\n",
       {{"Setup", "Music", "1"}},
       "; only a comment\r\n\r\n[Setup]\r\nMusic=1\r\n"},
      {"a last line without a break",
       "[Setup]\nMusic =\t1",
       {{"Setup", "Music", "0"}, {"Setup", "Sound", "1"}},
       "[Setup]\nMusic =\t0\nSound=1\n"},
      {"an unchanged value keeps its line",
       "[Setup]\r\nMusic =  0  \r\n",
       {{"Setup", "Music", "0"}},
       "[Setup]\r\nMusic =  0  \r\n"},
  };
  for (const Case& c : cases) {
    std::string path = Put(c.before, "setup.txt");
    plat::IniFile ini(path);
    for (const Write& w : c.writes) ini.WriteString(w.section, w.key, w.value);
    ASSERT_TRUE(ini.UpdateFile()) << c.name;
    EXPECT_EQ(Get(path), c.after) << c.name;
    plat::IniFile back(path);
    // Reading the keys back shows that the reader finds what the writer placed, also where a
    // header or key is repeated.
    for (const Write& w : c.writes)
      EXPECT_EQ(back.ReadString(w.section, w.key, "?"), w.value) << c.name << " " << w.key;
  }
}

// Many sections, each a header repeated later; first wins and merging hold.
TEST_F(IniTemp, ManySectionsMerge) {
  std::string text;
  // The first pass gives each section its A. The second repeats the headers in lower case with
  // A=x, which would read as -1 if the later value won, and adds B, which must be found under the
  // first header.
  for (int i = 0; i < 3000; ++i)
    text += "[S" + std::to_string(i) + "]\nA=" + std::to_string(i) + "\n";
  for (int i = 0; i < 3000; ++i)
    text += "[s" + std::to_string(i) + "]\nA=x\nB=" + std::to_string(i) + "\n";
  plat::IniFile ini(Put(text));
  // The repeated headers merge, so there are 3000 names and not 6000.
  EXPECT_EQ(ini.Sections().size(), 3000u);
  for (int i : {0, 1234, 2999}) {
    EXPECT_EQ(ini.ReadInteger("S" + std::to_string(i), "A", -1), i);
    EXPECT_EQ(ini.ReadInteger("S" + std::to_string(i), "B", -1), i);
  }
}

TEST_F(IniTemp, WriterCreatesTheFileAndFailsCleanly) {
  std::string path = dir + "/setup.txt";
  plat::IniFile ini(path);
  ini.WriteBool("Setup", "Autosave", true);
  ini.WriteBool("Setup", "Music", false);
  ASSERT_TRUE(ini.UpdateFile());
  // A new file gets CR LF line breaks, no blank line before its first section, and the keys in the
  // order they were written.
  EXPECT_EQ(Get(path), "[Setup]\r\nAutosave=1\r\nMusic=0\r\n");
  plat::IniFile lost(dir + "/no/such/folder/setup.txt");
  lost.WriteBool("Setup", "Music", true);
  // Missing parent folders are not created. The write calls return nothing, so the result of
  // UpdateFile is where a caller learns that the settings were not saved.
  EXPECT_FALSE(lost.UpdateFile());
  // Nothing but the one file in the folder: no temporary is left.
  EXPECT_EQ(plat::ListFolder(dir).size(), 1u);
}

}  // namespace
