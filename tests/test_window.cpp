// The window as the entry point sets it up: its title, its icon from the
// run folder's icon1.ico (and no icon, without a word, when the file is
// missing), its client size, resizable down to a quarter of the design area.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

TEST(Window, TitleIconAndSize) {
  ASSERT_TRUE(TestStartEngine());
  SDL_Window *window = (SDL_Window *)TRSysGetWindowHandle();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Tavrel Engine");
  // (not "Vexlor": the shell test looks for the game's own window by that title)
  TRSysSetWindowTitle("Vexlor window test");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Vexlor window test");

  EXPECT_EQ(TRSysSetWindowIcon("icon1.ico"), 1);  // the run folder's icon decodes
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(TRSysSetWindowIcon("no-such-icon.ico"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  SDL_GetWindowMinimumSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(TRGetWindowWidth(), 1280);
  EXPECT_EQ(TRGetWindowHeight(), 720);
}

}  // namespace
