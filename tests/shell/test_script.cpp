/*
 * Feeds text scripts to InputScript and checks the commands it hands out frame by frame. A script
 * line holds a frame number, a verb and its arguments; LoadFromText either fills the script or
 * returns false with a message in err, and ForFrame then gives the commands of one frame. Tap and
 * click are shorthand: each becomes a press on its own frame and a release on the next.
 */
#include <gtest/gtest.h>

#include "Script.h"

using shell::InputScript;
using V = shell::ScriptCommand::Verb;

TEST(InputScript, ParsesEveryVerbAndExpandsTapAndClick) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(
      s.LoadFromText("# start\n"
                     "\n"
                     "3 tap 57\n"
                     "2 key down 29   # fire\n"
                     "2 click left\n"
                     "5 move -4 7\n"
                     "5 mouse 512 300\n"
                     "6 button up middle\n"
                     "7 vk 13 alt\n"
                     "7 vk 27\n"
                     "8 shot out.png\n"
                     "8 dump state.txt\n"
                     "9 quit\n",
                     err))
      << err;
  auto f2 = s.ForFrame(2);
  ASSERT_EQ(f2.size(), 2u);
  EXPECT_EQ(f2[0]->verb, V::KeyDown);
  EXPECT_EQ(f2[0]->a, 29);
  EXPECT_EQ(f2[1]->verb, V::ButtonDown);
  auto f3 = s.ForFrame(3);  // click's release and tap's press
  ASSERT_EQ(f3.size(), 2u);
  // Commands of one frame keep the order of their script lines: tap stands above click, so its
  // press comes before the release.
  EXPECT_EQ(f3[0]->verb, V::KeyDown);
  EXPECT_EQ(f3[0]->a, 57);
  EXPECT_EQ(f3[1]->verb, V::ButtonUp);
  auto f4 = s.ForFrame(4);
  ASSERT_EQ(f4.size(), 1u);
  EXPECT_EQ(f4[0]->verb, V::KeyUp);
  auto f5 = s.ForFrame(5);
  ASSERT_EQ(f5.size(), 2u);
  EXPECT_EQ(f5[0]->a, -4);
  EXPECT_EQ(f5[0]->b, 7);
  EXPECT_EQ(f5[1]->verb, V::Mouse);
  EXPECT_EQ(s.ForFrame(6)[0]->a, 2);
  auto f7 = s.ForFrame(7);
  ASSERT_EQ(f7.size(), 2u);
  EXPECT_TRUE(f7[0]->alt);
  EXPECT_FALSE(f7[1]->alt);
  EXPECT_EQ(s.ForFrame(8)[1]->path, "state.txt");
  EXPECT_EQ(s.ForFrame(9)[0]->verb, V::Quit);
  EXPECT_EQ(s.LastFrame(), 9);
}

TEST(InputScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {"1 jump\n", "line 1"},         {"1 tap 57\nx tap 3\n", "line 2"},
      {"1 key down 300\n", "line 1"}, {"1 key sideways 3\n", "line 1"},
      {"1 move 3\n", "line 1"},       {"0 quit\n", "line 1"},
      {"1 click nose\n", "line 1"},   {"\n\n1 vk 13 shift\n", "line 3"},
      {"1 tap 5x\n", "line 1"},       {"1 quit now\n", "line 1"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.LoadFromText(c.text, err)) << c.text;
    EXPECT_NE(err.find(c.where), std::string::npos) << c.text << " -> " << err;
    // A failed load keeps nothing, not even the good first line of the second case.
    EXPECT_TRUE(s.Commands().empty());
  }
}

TEST(InputScript, UnreadableFileIsAnError) {
  InputScript s;
  std::string err;
  EXPECT_FALSE(s.LoadFromFile("/nonexistent/script.txt", err));
  EXPECT_NE(err.find("/nonexistent/script.txt"), std::string::npos);
}
