#include "app/ResultsShare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/EngineTest.h"

namespace Testing {

// The pictures folder is the player's: named by XDG_PICTURES_DIR, else by user-dirs.dirs, else ~/Pictures.
TEST(ResultsShareTest, ThePicturesFolderIsTheOneThePlayersDesktopNames) {
    TempFolder home;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.str().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(PicturesFolder(), home.str() + "/Pictures");
    std::filesystem::create_directories(home.path() / ".config");
    std::ofstream(home.path() / ".config" / "user-dirs.dirs")
        << "# written by "
           "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesFolder(), home.str() + "/Bilder");
    ::setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    EXPECT_EQ(PicturesFolder(), "/srv/pictures");
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("HOME", savedHome.c_str(), 1);
}

// In the simulator nothing is drawn, so Share says there is no picture instead of claiming one.
TEST(ResultsShareTest, WithoutADrawingHostShareSaysNoPicture) {
    Engine::Runtime runtime;
    auto& label = Engine::GameObject::Create("Label").AddComponent<Engine::UI::Text>();
    ShareResultsPicture(Engine::Ref<Engine::UI::Text>(label));
    EXPECT_EQ(label.text(), "No picture to save here");
}

}  // namespace Testing
