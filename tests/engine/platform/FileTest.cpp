#include "engine/platform/File.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Both readers give a file's bytes as they are: empty, under one read, and over several.
TEST(FileTest, AWholeReadAndAMappingGiveTheFilesBytes) {
    Testing::TempFolder folder;
    for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{200'003}}) {
        SCOPED_TRACE(size);
        auto path = (folder.path() / ("f" + std::to_string(size))).string();
        auto bytes = Pattern(size);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));

        std::vector<std::uint8_t> read = {1, 2, 3};  // appended to
        ASSERT_FALSE(File::ReadAllBytes(path, read));
        ASSERT_EQ(read.size(), size + 3);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.begin() + 3));

        MappedFile mapped;
        ASSERT_FALSE(mapped.Open(path));
        EXPECT_TRUE(std::ranges::equal(mapped.bytes(), bytes));
        MappedFile moved = std::move(mapped);
        EXPECT_TRUE(mapped.bytes().empty());
        EXPECT_EQ(moved.bytes().size(), size);
    }
}

TEST(FileTest, AMissingFileOrAFolderIsAnErrorAndLeavesWhatWasThere) {
    Testing::TempFolder folder;
    for (const auto& path : {(folder.path() / "missing").string(), folder.path().string()}) {
        SCOPED_TRACE(path);
        const auto expected = path == folder.path().string()
                                  ? std::make_error_code(std::errc::is_a_directory)
                                  : std::make_error_code(std::errc::no_such_file_or_directory);
        std::vector<std::uint8_t> read = {9};
        EXPECT_EQ(File::ReadAllBytes(path, read), expected);
        EXPECT_EQ(read, std::vector<std::uint8_t>{9});
        MappedFile mapped;
        EXPECT_EQ(mapped.Open(path), expected);
        EXPECT_TRUE(mapped.bytes().empty());
    }
}

}  // namespace
