#include "engine/platform/File.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
        ASSERT_FALSE(File::ReadAllBytes(path, read, FileLimits::kLevel));
        ASSERT_EQ(read.size(), size + 3);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.begin() + 3));

        MappedFile mapped;
        ASSERT_FALSE(mapped.Open(path));
        EXPECT_TRUE(std::ranges::equal(mapped.bytes(), bytes));
        MappedFile moved = std::move(mapped);
        EXPECT_TRUE(mapped.bytes().empty());
        EXPECT_EQ(moved.bytes().size(), size);

        // An open file read in pieces, and copied whole, after its path was taken by another file.
        ReadableFile open;
        ASSERT_FALSE(open.Open(path, FileLimits::kLevel));
        std::filesystem::remove(path);
        std::ofstream(path) << "another";
        EXPECT_EQ(open.size(), size);
        std::vector<std::uint8_t> piece(64);
        if (size > 64) {
            ASSERT_EQ(open.ReadAt(size - 64, piece.data(), 100), 64);
            EXPECT_TRUE(std::equal(piece.begin(), piece.end(), bytes.end() - 64));
        }
        EXPECT_EQ(open.ReadAt(size, piece.data(), piece.size()), 0);
        auto copy = path + ".copy";
        ASSERT_FALSE(open.CopyAtomically(copy));
        read.clear();
        ASSERT_FALSE(File::ReadAllBytes(copy, read, FileLimits::kLevel));
        EXPECT_EQ(read, bytes);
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
        EXPECT_EQ(File::ReadAllBytes(path, read, FileLimits::kLevel), expected);
        EXPECT_EQ(read, std::vector<std::uint8_t>{9});
        MappedFile mapped;
        EXPECT_EQ(mapped.Open(path), expected);
        EXPECT_TRUE(mapped.bytes().empty());
    }
}

// What is not a regular file of its kind's size is refused at once: nothing is waited on (a FIFO
// without a writer), nothing is read (a device, a sparse file far over the limit).
TEST(FileTest, OnlyARegularFileWithinTheLimitIsRead) {
    Testing::TempFolder folder;
    auto fifo = (folder.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto sparse = (folder.path() / "sparse").string();
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, std::uintmax_t{2} << 30);
    auto small = (folder.path() / "small").string();
    std::ofstream(small) << std::string(1000, 'x');
    struct Case {
        std::string path;
        std::size_t limit;
        std::error_code expected;
    };
    for (const Case& c : {Case{fifo, FileLimits::kLevel, FileError::NotRegular},
                          Case{"/dev/zero", FileLimits::kLevel, FileError::NotRegular},
                          Case{sparse, FileLimits::kAudio, FileError::TooLarge},
                          Case{small, 999, FileError::TooLarge}, Case{small, 1000, {}}}) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        std::vector<std::uint8_t> read = {9};
        EXPECT_EQ(File::CheckReadable(c.path, c.limit), c.expected);
        EXPECT_EQ(File::ReadAllBytes(c.path, read, c.limit), c.expected);
        EXPECT_EQ(read.size(), c.expected ? 1u : 1001u);
        MappedFile mapped;
        if (c.expected == FileError::NotRegular) {
            EXPECT_EQ(mapped.Open(c.path), c.expected);
        }
        ReadableFile open;
        EXPECT_EQ(open.Open(c.path, c.limit), c.expected);
    }
    EXPECT_EQ(make_error_code(FileError::NotRegular).message(), "not a regular file");
}

// A replaced file is the old one or the new one, never a cut one: the new text goes to a temporary file
// that is renamed over it, and a failed write leaves the old file and no temporary file.
TEST(FileTest, AnAtomicWriteReplacesTheFileWholeOrNotAtAll) {
    Testing::TempFolder folder;
    auto path = (folder.path() / "level.txt").string();
    ASSERT_FALSE(File::WriteAtomically(path, "old"));
    ASSERT_FALSE(File::WriteAtomically(path, "new text"));
    std::vector<std::uint8_t> read;
    ASSERT_FALSE(File::ReadAllBytes(path, read, FileLimits::kLevel));
    EXPECT_EQ(std::string(read.begin(), read.end()), "new text");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    auto missingFolder = (folder.path() / "none" / "level.txt").string();
    EXPECT_TRUE(File::WriteAtomically(missingFolder, "x"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
        EXPECT_FALSE(File::IsPartialName(entry.path().filename().string()));
    }
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(File::IsPartialName("level.txt.part-a1B2c3"));
    EXPECT_FALSE(File::IsPartialName("level.txt"));
}

}  // namespace
