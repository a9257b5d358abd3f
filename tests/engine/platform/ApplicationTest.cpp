/*
 * Covers the application's identity, platform, language, data folder and the opening of web
 * addresses. Identity and platform are state of the runtime, so a restart brings the defaults
 * back. Some answers come from environment variables, which a test must set before the call or
 * restart that reads them. Addresses go through a replaceable launcher that receives a list of
 * arguments.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

class ApplicationTest : public Testing::EngineTest {
protected:
    // One inner list for each launch, with the program first and its arguments after it.
    std::vector<std::vector<std::string>> launched;

    // Call this before opening an address, or the real launcher runs. Returning true tells the
    // caller that the program started.
    void RecordLaunches() {
        Application::SetProgramLauncher([this](const std::vector<std::string>& arguments) {
            launched.push_back(arguments);
            return true;
        });
    }
};

TEST_F(ApplicationTest, IdentityAndPlatformHaveDefaultsAndBelongToTheRuntime) {
    EXPECT_EQ(Application::productName(), "Molehop");
    EXPECT_EQ(Application::identifier(), "com.quorvale.molehop");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());

    Application::SetProductName("Mole Hop");
    Application::SetIdentifier("com.example.hop");
    Application::SetVersion("2.3.1");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(Application::productName(), "Mole Hop");
    EXPECT_EQ(Application::identifier(), "com.example.hop");
    EXPECT_EQ(Application::version(), "2.3.1");
    EXPECT_EQ(ToString(Application::platform()), "Android");
    EXPECT_TRUE(Application::isMobilePlatform());

    RestartRuntime(DefaultOptions());
    EXPECT_EQ(Application::productName(), "Molehop");
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationTest, OpenURLLaunchesTheBrowserWithAnArgumentVectorForWebAddressesOnly) {
    RecordLaunches();
    // The ampersand and the $(...) would mean something to a shell. They must arrive unchanged
    // within a single argument.
    Application::OpenURL("https://example.com/privacy?a=1&b=$(reboot)");
    // The scheme is matched without regard to case, but the address is passed on as written.
    Application::OpenURL("HTTP://example.com");
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/privacy?a=1&b=$(reboot)"}));
    EXPECT_EQ(launched[1][1], "HTTP://example.com");

    // Covers other schemes, text that a program could take for an option, an address without a
    // host, line breaks, spaces and the empty string.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "-h",
                                "http://", "https://example.com/\nsecond line", "https://exa mple.com", ""}) {
        SCOPED_TRACE(refused);
        // Empties the log so that the count of one belongs to this address alone.
        log().Clear();
        Application::OpenURL(refused);
        EXPECT_EQ(log().Count("Application.OpenURL: refused", LogType::Warning), 1);
        // The refused address may contain a line break, which must not split the log message.
        EXPECT_EQ(log().entries().back().message.find('\n'), std::string::npos);
    }
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(ApplicationTest, TheDefaultLauncherReportsAProgramThatCannotStart) {
    // No xdg-open on the search path: the spawn fails and says so; nothing runs through a shell.
    const char* path = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = path ? path : "";
    ::setenv("PATH", data_.str().c_str(), 1);
    // The search path now holds just the test's data folder, and no recording launcher is set, so
    // the default one has to fail.
    Application::OpenURL("https://example.com");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(log().Count("cannot start xdg-open", LogType::Warning), 1);
}

TEST_F(ApplicationTest, TheSystemLanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // The encoding and the part after @ do not change the result. The territory matters for
    // Chinese: CN gives simplified, TW traditional, and a bare "zh" the general value. Unknown
    // codes, "C", "POSIX" and an empty string give Unknown.
    for (Case c :
         {Case{"en_US.UTF-8", SystemLanguage::English}, Case{"fr_FR", SystemLanguage::French},
          Case{"pt_BR.UTF-8", SystemLanguage::Portuguese}, Case{"de", SystemLanguage::German},
          Case{"nb_NO.UTF-8", SystemLanguage::Norwegian}, Case{"sr_RS@latin", SystemLanguage::SerboCroatian},
          Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
          Case{"zh_TW.Big5", SystemLanguage::ChineseTraditional}, Case{"zh", SystemLanguage::Chinese},
          Case{"C", SystemLanguage::Unknown}, Case{"POSIX", SystemLanguage::Unknown},
          Case{"xx_YY", SystemLanguage::Unknown}, Case{"", SystemLanguage::Unknown}}) {
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    }
    ::setenv("LANG", "it_IT.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LANG decides only while the two LC variables, which take precedence over it, are unset.
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Italian);
    EXPECT_EQ(ToString(Application::systemLanguage()), "Italian");
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // LC_ALL wins over the Italian LANG, and the change is seen without a restart.
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    ::unsetenv("LC_ALL");
}

TEST_F(ApplicationTest, ThePersistentFolderDefaultsToTheUsersDataFolder) {
    Testing::TempFolder xdg;
    ::setenv("XDG_DATA_HOME", xdg.str().c_str(), 1);
    RuntimeOptions options = DefaultOptions();
    // An empty path makes the runtime choose the folder itself.
    options.persistentDataPath.clear();
    // The variable has to be set before this restart, which picks the folder and creates it.
    RestartRuntime(options);
    EXPECT_EQ(Application::persistentDataPath(), (xdg.path() / "molehop").string());
    EXPECT_TRUE(std::filesystem::is_directory(xdg.path() / "molehop"));
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
