/*
 * Checks how the assets folder is found: by climbing from a start folder, from the place of the
 * running program, or by an override. The search tests build small folder trees inside the
 * temporary data folder. The other tests change MOLEHOP_ASSETS through ScopedEnvironment, so the
 * variable is put back before the next test runs.
 */
#include "engine/platform/PackagedDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "support/EngineTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer
    // getenv returned. A null value removes the variable for the scope. name is kept as a pointer
    // and must outlive the object, as a literal does.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist, which is restored by removing it, not by
    // setting it to empty text.
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PackagedDataFolderTest : public Testing::EngineTest {};

TEST_F(PackagedDataFolderTest, TheNearestAssetsFolderUpFromTheStartIsFound) {
    fs::path root = data_.path();
    fs::create_directories(root / "game/bin/tools");
    fs::create_directories(root / "game/assets");
    EXPECT_EQ(PackagedDataFolder::FindFrom(root / "game/bin/tools"), root / "game/assets");
    // The start folder's own assets folder counts too, not just those of its parents.
    EXPECT_EQ(PackagedDataFolder::FindFrom(root / "game"), root / "game/assets");

    // A nearer folder wins; a file named assets is not a folder.
    fs::create_directories(root / "game/bin/assets");
    EXPECT_EQ(PackagedDataFolder::FindFrom(root / "game/bin/tools"), root / "game/bin/assets");
    fs::create_directories(root / "other/deep");
    std::ofstream(root / "other/assets") << "not a folder";
    // What lies above the temporary folder is unknown here, so the check just rules out the file.
    EXPECT_NE(PackagedDataFolder::FindFrom(root / "other/deep"), root / "other/assets");
}

TEST_F(PackagedDataFolderTest, ProgramsOfTheBuildFindTheStagedAssetsWithoutABakedInPath) {
    // A value inherited from the shell would take the place of the search under test.
    ScopedEnvironment unset("MOLEHOP_ASSETS", nullptr);
    fs::path found = PackagedDataFolder::Default();
    // This test program sits in the build tree; the build staged the committed assets beside it.
    EXPECT_TRUE(fs::exists(found / "Content_Sample.bin")) << found;
    EXPECT_EQ(PackagedDataFolder::FindFrom(PackagedDataFolder::ExecutableFolder()), found);
    EXPECT_EQ(Application::streamingAssetsPath(), found.string());
    // The configuration beside it is staged too.
    EXPECT_TRUE(fs::exists(found.parent_path() / "config" / "content-key.json"));
}

TEST_F(PackagedDataFolderTest, TheEnvironmentAndTheRuntimeOptionOverrideTheSearch) {
    ScopedEnvironment named("MOLEHOP_ASSETS", data_.str().c_str());
    EXPECT_EQ(Application::streamingAssetsPath(), data_.str());

    RuntimeOptions options = DefaultOptions();
    // MOLEHOP_ASSETS is still set at this point, so the runtime option is shown to win over the
    // environment.
    options.streamingAssetsPath = "/opt/molehop/assets";
    RestartRuntime(options);
    EXPECT_EQ(Application::streamingAssetsPath(), "/opt/molehop/assets");
}

}  // namespace
