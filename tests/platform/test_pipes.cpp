// Every platform reader of a game file given a named pipe in its place: it reads what it reads
// when the file is missing, at once, and leaves the pipe alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Archive.h"
#include "Images.h"
#include "Ini.h"
#include "Picture.h"
#include "Pipes.h"
#include "SdlSound.h"
#include "Sound.h"
#include "SoundFiles.h"
#include "TempFolder.h"
#include "Xml.h"

namespace fs = std::filesystem;

namespace {

// Sets every byte to 128, alpha included, at four bytes a pixel: Gray(3, 2) holds 3 * 2 * 4 = 24
// bytes.
plat::Picture Gray(int w, int h) {
  plat::Picture pic;
  pic.width = w;
  pic.height = h;
  pic.hasAlpha = true;
  pic.pixels.assign(size_t(w) * size_t(h) * 4, 128);
  return pic;
}

// A 2 x 1 BMP of 24 bits, bottom-up.
std::string Bmp() {
  // 54 bytes of headers, then one row: two pixels of 3 bytes make 6, and BMP rows are padded to a
  // multiple of 4, so 8.
  std::string b(54 + 8, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    // Lowest byte first, as BMP stores its numbers: the size 62 in 4 bytes becomes 3E 00 00 00.
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, uint32_t(b.size()), 4);
  // The pixels start after the 14-byte file header and the 40-byte info header: 14 + 40 = 54.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return b;
}

// Each failure gives the same text whatever is left in pic, so a failed load of a pipe compares
// equal to a failed load of a missing file.
std::string Picked(bool ok, const plat::Picture& pic) {
  return ok ? std::to_string(pic.width) + "x" + std::to_string(pic.height) : "no picture";
}

// One row of the test's table. The outcome is turned into text so that readers with quite
// different results go through one comparison.
struct Reader {
  const char* what;
  const char* name;                                     // the file's name
  std::function<bool(const std::string&)> write;        // a real file of the kind
  std::function<std::string(const std::string&)> read;  // what the reader made of it
};

class PipeReadersTest : public ::testing::Test {
 protected:
  // The last argument 0 keeps a driver already set in the environment. It runs before any test
  // body, so the variable is in place when SdlSound is constructed.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override { ASSERT_TRUE(folder_.Make("pipes")); }
  void TearDown() override { folder_.Leave(); }
  // Makes the variant's folder but not the file. The missing path therefore differs from the real
  // one by the absent file, not by an absent folder, and all variants keep the same name and
  // extension.
  std::string In(const std::string& variant, const std::string& name) {
    fs::create_directories(folder_ / variant);
    return (folder_ / variant / name).string();
  }
  testutil::TempFolder folder_;
};

TEST_F(PipeReadersTest, APipeReadsAsAMissingFile) {
  auto text = [](const std::string& bytes) {
    // Captures bytes by value: the returned lambda outlives the parameter it was made from.
    return [bytes](const std::string& path) {
      testutil::WriteFile(path, bytes);
      return true;
    };
  };
  auto picture = [](const std::string& path) {
    plat::Picture pic;
    const bool ok = plat::LoadPicture(path, pic);
    return Picked(ok, pic);
  };
  // Both sound systems are declared before the table because its lambdas hold them by reference.
  plat::SdlSound sdl;
  std::unique_ptr<plat::SoundSystem> silent = plat::CreateSilentSound();
  auto handle = [](plat::SoundHandle h) { return std::string(h ? "opened" : "not opened"); };

  const Reader readers[] = {
      {"settings", "setup.txt", text("[Setup]\r\nMusic=0\r\n"),
       [](const std::string& path) {
         plat::IniFile ini(path);
         // The default "none" differs from the stored 0, so a file that was not read shows up in
         // the text, as does the section count.
         return ini.ReadString("Setup", "Music", "none") + " in " +
                std::to_string(ini.Sections().size());
       }},
      {"XML", "parts.xml", text("<parts><pancir/></parts>"),
       [](const std::string& path) {
         plat::XmlPullReader xml;
         const bool ok = xml.LoadFromFile(path);
         // Scans even after a failed load, so the text also shows any tag the reader offers then.
         const bool tag = xml.Scan();
         return std::to_string(ok) + " " + (tag ? xml.CurName() : "no tag");
       }},
      {"TGA", "rov.tga", [](const std::string& p) { return plat::WriteTga(p, Gray(3, 2)); },
       picture},
      {"PNG", "1_back_down.png", [](const std::string& p) { return plat::WritePng(p, Gray(4, 2)); },
       picture},
      {"JPEG", "1.jpg", [](const std::string& p) { return plat::WriteJpeg(p, Gray(8, 8)); },
       picture},
      {"BMP", "picture.bmp", text(Bmp()), picture},
      {"image list", "shot.tga", [](const std::string& p) { return plat::WriteTga(p, Gray(4, 4)); },
       [](const std::string& path) {
         plat::ImageList images(nullptr);
         const bool ok =
             images.AddFromFile(path, "shot", 2, 2, 2, 2, 2, 2, plat::ImageQuality::HighAlpha);
         return std::to_string(ok) + " " + std::to_string(images.Count());
       }},
      {"archive", "database.vtdb",
       [](const std::string& p) {
         plat::ArchiveWriter w;
         plat::ImageRecord rec;
         rec.name = "cursor";
         rec.patternWidth = rec.patternHeight = 2;
         rec.picture = Gray(2, 2);
         w.AddImage(rec);
         return w.Save(p);
       },
       [](const std::string& path) {
         plat::ArchiveReader archive;
         const int code = archive.Open(path);
         // Joins the result code and the record count, so a pipe must match a missing file in
         // both.
         return std::to_string(code) + " " + std::to_string(archive.RecordCount());
       }},
      {"music", "menu.ogg", [](const std::string& p) { return testutil::WriteOgg(p, 440, 0.2); },
       [&](const std::string& path) { return handle(sdl.StreamOpen(path, 2)); }},
      {"sound", "boom.wav", [](const std::string& p) { return testutil::WriteWav(p, 440, 0.1); },
       [&](const std::string& path) { return handle(sdl.SampleLoad(path)); }},
      {"music, silent", "battle.ogg",
       [](const std::string& p) { return testutil::WriteOgg(p, 440, 0.2); },
       [&](const std::string& path) { return handle(silent->StreamOpen(path, 2)); }},
      {"sound, silent", "alarm.wav",
       [](const std::string& p) { return testutil::WriteWav(p, 440, 0.1); },
       [&](const std::string& path) { return handle(silent->SampleLoad(path)); }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    const std::string file = In("file", r.name), missing = In("missing", r.name),
                      pipe = In("pipe", r.name);
    ASSERT_TRUE(r.write(file));
    const std::string fromFile = r.read(file);
    const std::string fromNothing = r.read(missing);
    // The reader reads this file: a real one makes something else of it than a missing one.
    ASSERT_NE(fromFile, fromNothing);

    // A fresh watch for each reader, made after the real and missing files were read, so a failure
    // belongs to this reader's pipe.
    testutil::PipeWatch watch;
    ASSERT_TRUE(watch.Add(pipe));
    // The expected text comes from the same reader on the missing path, so no reader's failure
    // value is written into the test.
    EXPECT_EQ(r.read(pipe), fromNothing);
    EXPECT_EQ(watch.Held(), 0) << "the reader waited for a writer on the pipe";
    EXPECT_TRUE(testutil::IsPipe(pipe));
  }
}

TEST_F(PipeReadersTest, WritersLeaveAPipeInPlace) {
  testutil::PipeWatch watch;
  const std::string pipe = In("", "target");
  ASSERT_TRUE(watch.Add(pipe));
  struct Writer {
    const char* what;
    // The writers take no path: all capture the one pipe by reference, so each one meets what the
    // writers before it left there.
    std::function<bool()> write;
  } writers[] = {
      {"settings",
       [&] {
         plat::IniFile ini(pipe);
         ini.WriteBool("Setup", "Music", false);
         return ini.UpdateFile();
       }},
      {"PNG", [&] { return plat::WritePng(pipe, Gray(2, 2)); }},
      {"TGA", [&] { return plat::WriteTga(pipe, Gray(2, 2)); }},
      {"JPEG", [&] { return plat::WriteJpeg(pipe, Gray(2, 2)); }},
      {"archive", [&] { return plat::ArchiveWriter().Save(pipe); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    // The write has to report failure as well as spare the pipe. EXPECT rather than ASSERT lets
    // the remaining writers still run.
    EXPECT_FALSE(w.write());
    EXPECT_TRUE(testutil::IsPipe(pipe));
  }
  int entries = 0;
  // Looks at the folder's own entries without descending, after all the writers have run, so a
  // leftover from any of them raises the count above 1.
  for (const auto& e : fs::directory_iterator(folder_.Path())) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1);  // the pipe alone: no temporary file left
  EXPECT_EQ(watch.Held(), 0);
}

}  // namespace
