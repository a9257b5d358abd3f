/*
 * Checks that TextAsset::Load returns the bytes of a file unchanged, named after the file without
 * its extension, and that a missing file gives null and one logged error.
 */
#include <fstream>

#include "engine/core/TextAsset.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class TextAssetTest : public Testing::EngineTest {};

TEST_F(TextAssetTest, LoadsTheWholeFileNamedAfterIt) {
    const std::string path = (data_.path() / "BuildSetting.json").string();
    // Every byte, a zero byte included.
    const std::string text = std::string("{\"android_product_name\": \"Molehop\"}\n") + '\0' + "tail";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(path, std::ios::binary) << text;
    auto asset = TextAsset::Load(path);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "BuildSetting");
    EXPECT_EQ(asset->text(), text);
}

TEST_F(TextAssetTest, AMissingFileIsAnErrorInTheLogAndNoAsset) {
    EXPECT_EQ(TextAsset::Load((data_.path() / "absent.json").string()), nullptr);
    EXPECT_EQ(log().Count("absent.json could not be read", LogType::Error), 1);
}

}  // namespace
