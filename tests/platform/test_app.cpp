/*
 * Drives the process-wide application state (headless flag, command line, terminate request) and
 * the life cycle of a headless device. The device test sets its handlers before Initialize, which
 * runs onInit, and ends with Finalize, which runs onFinalize. The image test gets a started device
 * from its fixture, disturbs it with a fullscreen toggle and a reset event, and reads pixels back
 * to see that pictures still draw.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "App.h"
#include "Archive.h"
#include "Headless.h"
#include "Input.h"

using namespace plat;
using testutil::Near;
using testutil::Solid;

namespace {

TEST(AppTest, HeadlessErrorBoxWritesToStandardError) {
  SetHeadless(true);
  EXPECT_TRUE(IsHeadless());
  testing::internal::CaptureStderr();
  ShowErrorBox("Korvatan", "Logovac\xED soubor");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Korvatan: Logovac\xED soubor\n");  // the game's own bytes
  SetHeadless(false);
}

TEST(AppTest, CommandLineAndTerminate) {
  char a0[] = "./korvatan", a1[] = "-cheat";
  char* argv[] = {a0, a1};
  SetCommandLine(2, argv);
  ASSERT_EQ(CommandLine().size(), 2u);
  EXPECT_EQ(CommandLine()[0], "./korvatan");
  EXPECT_EQ(CommandLine()[1], "-cheat");
  EXPECT_FALSE(TerminateRequested());
  // The request is not taken back here, so the check for false has to come first.
  Terminate();
  EXPECT_TRUE(TerminateRequested());
  HidePointer();
}

TEST(DeviceTest, InitAndFinalizeHandlers) {
  Device device;
  device.settings.headless = true;
  Picture none;
  EXPECT_FALSE(device.ReadPixels(none));  // not up yet
  EXPECT_FALSE(device.BeginScene());
  int calls = 0;
  device.onInit = [&](int& code) {
    ++calls;
    EXPECT_EQ(code, 0);
    code = -7;  // e.g. the font archive failed
  };
  bool finalized = false;
  device.onFinalize = [&] { finalized = device.IsUp(); };  // runs while the device is still up
  // The handler's code becomes the result, yet the device stays up, so its frame can still be read
  // and it still needs Finalize.
  EXPECT_EQ(device.Initialize(), -7);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(device.Active());
  Picture frame;
  ASSERT_TRUE(device.ReadPixels(frame));
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  device.Finalize();
  EXPECT_TRUE(finalized);
  EXPECT_FALSE(device.IsUp());
  device.Finalize();  // twice: nothing
  EXPECT_STREQ(DeviceErrorText(-1), ArchiveErrorText(-1));
  for (int code : {devErrVideo, devErrWindow, devErrRenderer, devErrSurface, -12345})
    EXPECT_STRNE(DeviceErrorText(code), "");
}

class DeviceImagesTest : public testutil::HeadlessTest {};

TEST_F(DeviceImagesTest, ImagesSurviveFullscreenToggleAndDeviceReset) {
  plat::Image* img = Add(Solid(4, 4, 0xFF0000FF), 4, 4);
  EXPECT_FALSE(device.settings.windowed);
  device.ToggleFullscreen();
  EXPECT_TRUE(device.settings.windowed);
  device.Clear(0xFF000000);
  canvas->Draw(img, 0, 5, 5, fxBlend);
  EXPECT_TRUE(Near(Pixel(6, 6), 0xFF0000FF, 0));

  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&reset);
  InputState input;
  // Handling the queued reset event must leave the image with a usable texture; the drawing below
  // proves it by pixels.
  device.PumpEvents(input);
  EXPECT_NE(img->texture, nullptr);
  device.Clear(0xFF000000);
  canvas->Draw(img, 0, 5, 5, fxBlend);
  canvas->FillRect(20, 20, 2, 2, 0xFF00FF00, fxBlend);
  EXPECT_TRUE(Near(Pixel(6, 6), 0xFF0000FF, 0));
  EXPECT_TRUE(Near(Pixel(21, 21), 0xFF00FF00, 0));
}

}  // namespace
