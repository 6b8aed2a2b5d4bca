// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows files' own calls, where Linux has nothing to compare: the program's path, the
// languages taken from the user's list, the environment in any script, the folder's lock
// file, and a window on a monitor of another DPI. Built only for Windows.
#include <windows.h>
// After windows.h:
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dpi.h"
#include "platform/system.h"
#include "records/file_system.h"
#include "records/location.h"
#include "records/record_file.h"
#include "records/saved_game.h"

namespace {

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string s(std::size_t(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
  return s;
}

// The first of the user's display languages, in gettext's form.
std::string FirstUserLanguage() {
  ULONG count = 0, size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) return {};
  std::vector<wchar_t> names(size);
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
  std::string first = Utf8(names.data());
  for (char& c : first)
    if (c == '-') c = '_';
  return first;
}

class KeepLanguage : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("LANGUAGE")) saved_ = v, had_ = true;
  }
  void TearDown() override {
    if (had_)
      platform::sys::SetEnvironment("LANGUAGE", saved_.c_str());
    else
      platform::sys::UnsetEnvironment("LANGUAGE");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(KeepLanguage, TheUsersDisplayLanguagesBecomeGettextsList) {
  platform::sys::UnsetEnvironment("LANGUAGE");
  ASSERT_EQ(std::getenv("LANGUAGE"), nullptr);
  const std::string first = FirstUserLanguage();
  ASSERT_FALSE(first.empty());
  platform::sys::TakeLanguagesFromSystem();
  const char* list = std::getenv("LANGUAGE");
  ASSERT_NE(list, nullptr);
  const std::string taken = list;
  EXPECT_EQ(taken.substr(0, taken.find(':')), first) << taken;
  EXPECT_EQ(taken.find('-'), std::string::npos) << taken;
}

TEST_F(KeepLanguage, ALanguageThePlayerSetStays) {
  platform::sys::SetEnvironment("LANGUAGE", "pt_BR:fr");
  platform::sys::TakeLanguagesFromSystem();
  EXPECT_STREQ(std::getenv("LANGUAGE"), "pt_BR:fr");
}

TEST(WindowsSystem, TheEnvironmentTakesAnyScript) {
  const char* value = "Ζωή Игрок";
  ASSERT_TRUE(platform::sys::SetEnvironment("CALVORIN_TEST_VALUE", value));
  const wchar_t* wide = _wgetenv(L"CALVORIN_TEST_VALUE");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(Utf8(wide), value);
  platform::sys::UnsetEnvironment("CALVORIN_TEST_VALUE");
  EXPECT_EQ(_wgetenv(L"CALVORIN_TEST_VALUE"), nullptr);
}

TEST(WindowsSystem, TheProgramsPathIsAbsoluteWithForwardSlashes) {
  const std::string path = platform::sys::ProgramPath();
  EXPECT_TRUE(records::sys::IsAbsolute(path)) << path;
  EXPECT_EQ(path.find('\\'), std::string::npos) << path;
  EXPECT_TRUE(path.ends_with("/calvorin_tests.exe")) << path;
}

TEST(WindowsSystem, DrivesAndSharesAreAbsoluteAndNothingElse) {
  struct Case {
    const char* path;
    bool absolute;
  };
  for (const Case& c : {Case{"C:/Users", true}, Case{"c:\\Users", true},
                        Case{"//server/share", true}, Case{"\\\\server\\share", true},
                        Case{"C:Users", false}, Case{"Users/zoe", false}, Case{"", false}})
    EXPECT_EQ(records::sys::IsAbsolute(c.path), c.absolute) << c.path;
}

// Nothing of ours but the player's records shows beside the program: both locks are hidden
// files, made so or (left visible by an older copy) hidden when taken.
TEST(WindowsSystem, TheLocksAreHiddenFiles) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  std::string base = Utf8(temp);
  for (char& c : base)
    if (c == '\\') c = '/';
  base += "calvorin-lock-" + std::to_string(GetCurrentProcessId()) + "/";
  const auto hidden = [](const std::string& path) {
    const DWORD attributes =
        GetFileAttributesW(std::filesystem::path(records::sys::PathOf(path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
  };
  for (const bool left_visible : {false, true}) {
    const std::string dir = base + (left_visible ? "old/" : "new/");
    ASSERT_TRUE(records::MakeFolders(dir));
    if (left_visible) {
      for (const char* name : {"calvorin.lock", records::kSavedGameLock})
        std::ofstream(std::filesystem::path(records::sys::PathOf(dir + name)));
      ASSERT_FALSE(hidden(dir + records::kSavedGameLock));
    }
    const records::FolderLock lock(dir, {0, 5, [](int) {}});
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(hidden(dir + "calvorin.lock")) << dir;
    records::SavedGameKeeper keeper;
    ASSERT_EQ(keeper.Take(dir), records::SavedGameKeeper::Claim::Taken) << dir;
    EXPECT_TRUE(hidden(dir + records::kSavedGameLock)) << dir;
  }
  std::filesystem::remove_all(records::sys::PathOf(base));
}

TEST(WindowsSystem, AnInstalledCopysRecordsGoToTheRoamingApplicationData) {
  const records::sys::PlayerFolders homes = records::sys::PlayerFoldersOfThisUser();
  wchar_t* known = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known), S_OK);
  std::string expected = Utf8(known);
  CoTaskMemFree(known);
  for (char& c : expected)
    if (c == '\\') c = '/';
  EXPECT_EQ(homes.configHome, expected);
  EXPECT_EQ(homes.dataHome, expected);
  EXPECT_STREQ(records::sys::kOwnFolder, "Calvorin/");
}

// A window taken to a monitor of twice the density takes the place and size Windows suggests,
// so that it looks as large as before; a maximized one is left as the system sizes it.
TEST(WindowsDensity, AWindowOnAMonitorOfAnotherDpiTakesTheSuggestedRectangle) {
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "maximized" : "ordinary");
    // A message-only window: the tests run without a desktop to show one on, and the
    // procedure sees the same messages and places.
    const HWND hwnd = CreateWindowExW(0, L"STATIC", L"density", maximized ? WS_MAXIMIZE : 0, 100,
                                      80, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(IsZoomed(hwnd) != 0, maximized);
    platform::FollowWindowDensity(hwnd, nullptr);
    RECT before{};
    GetWindowRect(hwnd, &before);
    const int w = before.right - before.left, h = before.bottom - before.top;
    RECT suggested{before.left + 30, before.top + 20, before.left + 30 + 2 * w,
                   before.top + 20 + 2 * h};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT after{};
    GetWindowRect(hwnd, &after);
    const RECT want = maximized ? before : suggested;
    EXPECT_EQ(after.left, want.left);
    EXPECT_EQ(after.top, want.top);
    EXPECT_EQ(after.right - after.left, want.right - want.left);
    EXPECT_EQ(after.bottom - after.top, want.bottom - want.top);
    DestroyWindow(hwnd);
  }
}

// Each process of this test program holds on to the desktop from its start to its end. Under
// Wine the desktop's own process ends once no process uses it; a test process that first
// needed a window just as the others ended was seen to get the going desktop, and from then
// on every hidden window SDL made was refused ("Invalid window handle"), the one its
// controller layer needs among them.
class HoldTheDesktop : public testing::Environment {
 public:
  void SetUp() override {
    window_ =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }

 private:
  HWND window_ = nullptr;
};
[[maybe_unused]] testing::Environment* const g_hold_the_desktop =
    testing::AddGlobalTestEnvironment(new HoldTheDesktop);

}  // namespace
