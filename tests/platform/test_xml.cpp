/*
 * These tests feed short documents to the pull reader and compare what it delivers with a list of
 * strings. Most go through Parts, which loads a buffer, scans to the end and writes each part as
 * one string, so a whole document is checked in one comparison, order included. The file test
 * calls the reader directly because it needs the results of loading. Expected text is in
 * Windows-1250 bytes, whatever encoding the input had.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "Xml.h"

namespace fs = std::filesystem;

namespace {

// Every part of a document as "<name" for a start tag and "name=text" for text.
std::vector<std::string> Parts(const std::string& doc) {
  plat::XmlPullReader r;
  r.LoadFromBuffer(doc);
  std::vector<std::string> out;
  int guard = 0;
  // Scan runs before the count, so guard is the number of parts delivered. A reader that never
  // ends leaves the loop at 10000 and fails the check below instead of hanging the test run.
  while (r.Scan() && ++guard < 10000) {
    if (r.CurPartType() == plat::XmlPullReader::Part::StartTag)
      out.push_back("<" + r.CurName());
    else
      out.push_back(r.CurName() + "=" + r.CurContent());
  }
  EXPECT_LT(guard, 10000) << "the reader did not stop";
  EXPECT_FALSE(r.Scan()) << "the end must stay the end";
  return out;
}

using V = std::vector<std::string>;

TEST(Xml, StartTagsAndTextInOrder) {
  // End tags give no part of their own; they show only through the name that later text takes.
  EXPECT_EQ(Parts("<parts><pancir><maxarmor>40</maxarmor><tech> 150 </tech></pancir></parts>"),
            (V{"<parts", "<pancir", "<maxarmor", "maxarmor=40", "<tech", "tech=150"}));
}

TEST(Xml, TextIsTrimmedAndFolded) {
  EXPECT_EQ(Parts("<a>\r\n\t  Velmi   silny\t\r\n stit  \n</a>"), (V{"<a", "a=Velmi silny stit"}));
  // White space only is no text at all.
  EXPECT_EQ(Parts("<a>\n  \t\r\n</a><b></b>"), (V{"<a", "<b"}));
}

TEST(Xml, ReferencesAreReplaced) {
  // Character numbers become one Windows-1250 byte, or "?" when there is none. Unknown names and
  // malformed numbers stay as written. The twenty-digit number does not fit in 64 bits, so a sum
  // that wrapped round could pass for a real character.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"A&#66;&#x43;&#X44;", "ABCD"},
      {"&#232;", "?"},                 // U+00E8 is not in Windows-1250
      {"&#233;", "\xE9"},              // U+00E9 e acute
      {"&#x10D;&#x159;", "\xE8\xF8"},  // c and r with caron
      {"&#x20AC;", "\x80"},            // euro sign
      {"&#x4E2D;", "?"},               // not in the code page
      {"&#1114112;", "?"},             // beyond Unicode
      {"&#0;", "?"},
      {"&#99999999999999999999;", "?"},
      {"&nbsp; & a;b &#; &#x; &#12a;", "&nbsp; & a;b &#; &#x; &#12a;"},
      {"&amp;lt;", "&lt;"},  // replaced once, not twice
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parts(std::string("<t>") + c.text + "</t>"), (V{"<t", std::string("t=") + c.want}))
        << c.text;
}

TEST(Xml, SkippedConstructs) {
  // The ">" inside the quoted entity and inside the comment must not end those constructs early,
  // or their remains would come out as text. Self-closing tags give no start tag part either.
  EXPECT_EQ(Parts("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                  "<!DOCTYPE parts [ <!ELEMENT parts ANY> <!ENTITY e \"x>y\"> ]>\n"
                  "<!-- a <comment> with > inside -->\n"
                  "<parts>"
                  "<?php echo 1 ?>"
                  "<![CDATA[ not <delivered> ]]>"
                  "<empty/><e2 a=\"1\" /><kept>1</kept>"
                  "</parts>"),
            (V{"<parts", "<kept", "kept=1"}));
}

TEST(Xml, AttributesAreNeverRead) {
  EXPECT_EQ(Parts("<maxarmor value=\"40\" other='a>b' /><tech id=\"x\">5</tech>"),
            (V{"<tech", "tech=5"}));
}

TEST(Xml, TextTakesTheNameOfTheLastTagOfAnyKind) {
  // The self-closing x gives no part but still sets the name, so 8 comes out as "x=8". After the
  // end tag of pancir, 9 belongs to pancir again.
  EXPECT_EQ(Parts("<pancir><maxarmor>40</maxarmor>7<x/>8</pancir>9<end/>"),
            (V{"<pancir", "<maxarmor", "maxarmor=40", "maxarmor=7", "x=8", "pancir=9"}));
}

TEST(Xml, NamesAreExact) {
  EXPECT_EQ(Parts("<MaxArmor>1</MaxArmor><ns:tag>2</ns:tag>"),
            (V{"<MaxArmor", "MaxArmor=1", "<ns:tag", "ns:tag=2"}));
}

TEST(Xml, EncodingFollowsTheDeclaration) {
  // "cerveny stit" with c and s carons, in UTF-8 and in Windows-1250.
  const std::string utf8 =
      "\xC4\x8D"
      "erven\xC3\xBD \xC5\xA1t\xC3\xAD"
      "t \xE2\x82\xAC \xE4\xB8\xAD";
  // The literals are split because a \x escape takes in every hex digit that follows, and the "e"
  // of "erven" is one. The last character of the UTF-8 text has no Windows-1250 byte, hence the
  // "?".
  const std::string cp1250 =
      "\xE8"
      "erven\xFD \x9At\xED"
      "t \x80 ?";
  struct Case {
    const char* what;
    std::string head, body, want;
  } cases[] = {
      {"UTF-8 named", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8, cp1250},
      {"utf-8 lower case, single quotes", "<?xml version='1.0' encoding='utf-8'?>", utf8, cp1250},
      {"no encoding named", "<?xml version=\"1.0\"?>", utf8, cp1250},
      {"byte-order mark", "\xEF\xBB\xBF", utf8, cp1250},
      {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>", cp1250, cp1250},
      {"iso-8859-2 stands as written", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>",
       "\xE8\xB9", "\xE8\xB9"},
      {"no declaration: bytes as written", "", utf8, utf8},
      {"broken UTF-8", "<?xml version=\"1.0\"?>", "a\xC4z\xFF\xE2\x82", "a?z???"},
      {"overlong UTF-8", "<?xml version=\"1.0\"?>", "\xC0\xAF", "?"},
  };
  // In the broken UTF-8 case each bad byte gives its own "?": C4, FF, E2 and 82 make four, while
  // "a" and "z" survive. The overlong pair C0 AF counts as one character and gives a single "?".
  for (const Case& c : cases)
    EXPECT_EQ(Parts(c.head + "<n>" + c.body + "</n>"), (V{"<n", "n=" + c.want})) << c.what;
}

TEST(Xml, MalformedInputEndsTheDocument) {
  // Parts delivered before the fault stay valid, and nothing after it is read. Text counts only
  // once a "<" follows it: "1" before the stray "<" is delivered, but the "4" cut off by the end
  // of input is not.
  struct Case {
    const char* what;
    std::string doc;
    V want;
  } cases[] = {
      {"stray <", "<a>1 < 2</a><b>3</b>", {"<a", "a=1"}},
      {"<> ", "<a>x</a><><b/>", {"<a", "a=x"}},
      {"unclosed tag", "<a>1</a><b attr=\"x\"", {"<a", "a=1"}},
      {"tag opened inside a tag", "<a <b>2</b>", {}},
      {"cut in a start tag", "<parts><pan", {"<parts"}},
      {"cut in text", "<a>1</a><b>4", {"<a", "a=1", "<b"}},
      {"cut in a comment", "<a>1</a><!-- no end", {"<a", "a=1"}},
      {"cut in CDATA", "<a/><![CDATA[ x", {}},
      {"cut in DOCTYPE", "<!DOCTYPE a [ <!ELEMENT a ANY>", {}},
      {"cut in an instruction", "<a>1</a><?pi", {"<a", "a=1"}},
      {"unterminated quote", "<a x=\"1>2</a>", {}},
      {"empty document", "", {}},
      {"only text", "just text", {}},
      {"lone <", "<", {}},
      {"end tag cut", "<a>1</a", {"<a", "a=1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parts(c.doc), c.want) << c.what;
}

TEST(Xml, FilesLoadWholeAndAMissingFileIsEmpty) {
  testutil::TempFolder folder;
  ASSERT_TRUE(folder.Make("xml"));
  const std::string dir = folder.Path().string();
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // reader opens it.
  std::ofstream(dir + "/map.xml", std::ios::binary) << "<map>\r\n<length>3000</length>\r\n</map>";
  plat::XmlPullReader r;
  ASSERT_TRUE(r.LoadFromFile(dir + "/map.xml"));
  // The three parts are the map tag, the length tag and its text. The line breaks between the tags
  // give none.
  ASSERT_TRUE(r.Scan());
  ASSERT_TRUE(r.Scan());
  ASSERT_TRUE(r.Scan());
  EXPECT_EQ(r.CurPartType(), plat::XmlPullReader::Part::Content);
  EXPECT_EQ(r.CurName(), "length");
  EXPECT_EQ(r.CurContent(), "3000");
  EXPECT_FALSE(r.Scan());
  // Loading again starts over; a missing file is an empty document.
  EXPECT_FALSE(r.LoadFromFile(dir + "/none.xml"));
  // The earlier document must not show through after a failed load.
  EXPECT_FALSE(r.Scan());
  // On POSIX systems a directory can be opened for reading and only the read fails, so a
  // successful open is not enough.
  EXPECT_FALSE(r.LoadFromFile(dir));
  EXPECT_FALSE(r.Scan());
}

TEST(Xml, GarbageNeverHangsOrCrashes) {
  std::string doc = "<?xml version=\"1.0\"?><a b='<'><!--x--><c>&#x10D;\xC4</c></a>";
  // The fixed seed makes every run produce the same damaged documents, so a failure can be
  // repeated.
  uint32_t state = 1;
  for (int round = 0; round < 2000; ++round) {
    std::string bad = doc;
    for (int k = 0; k < 3; ++k) {
      state = state * 1103515245u + 12345u;
      size_t at = (state >> 8) % bad.size();
      // The literal holds 17 characters, so index 17 picks its terminating zero and NUL bytes are
      // tried too.
      bad[at] = "<>/!?-&;#x[]\"' a\xC4"[(state >> 20) % 18];
    }
    // The length runs from 0 to the full size, so empty and uncut documents both occur. The parts
    // are ignored; the checks inside Parts do the testing.
    Parts(bad.substr(0, (state >> 4) % (bad.size() + 1)));
  }
}

}  // namespace
