#include "media/OggData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAt(const rt::OggData& d, std::size_t offset, std::size_t n) {
    std::string out(n, '\0');
    out.resize(d.readAt(offset, out.data(), n));
    return out;
}

// A file is read where it is asked for, as it was when opened: never past the size it had
// then, and still the same file once it is removed or replaced under its name.
TEST(OggDataTest, AFileIsReadWhereAskedAsItWasWhenOpened) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("oggdata-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "music.ogg").string();
    std::ofstream(path, std::ios::binary) << "0123456789";
    std::string error;
    auto d = rt::OggData::ofFile(path, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->size(), 10u);
    const std::pair<std::size_t, std::size_t> reads[] = {{0, 4}, {6, 10}, {10, 1}, {99, 1}};
    const char* expected[] = {"0123", "6789", "", ""};
    for (std::size_t i = 0; i < std::size(reads); ++i)
        EXPECT_EQ(readAt(*d, reads[i].first, reads[i].second), expected[i]) << i;
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    EXPECT_EQ(readAt(*d, 8, 10), "89") << "read past the size it was checked at";
    fs::rename(path, (dir / "old.ogg"));
    std::ofstream(path, std::ios::binary) << "another";
    fs::remove(dir / "old.ogg");
    EXPECT_EQ(readAt(*d, 0, 3), "012");
    fs::remove_all(dir);
}

// What cannot be read as a file is refused naming it, before anything waits on it.
TEST(OggDataTest, WhatIsNoRegularFileIsRefusedNamingIt) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("oggdata-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "pipe.ogg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "missing.ogg").string(), "does not exist"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.string(), "is not a regular file"},
    };
    for (const auto& [path, says] : cases) {
        std::string error;
        EXPECT_FALSE(rt::OggData::ofFile(path, error)) << path;
        EXPECT_EQ(error, "sound file \"" + path + "\" " + says);
    }
    EXPECT_FALSE(rt::OggData::ofBytes(nullptr));
    fs::remove_all(dir);
}

}  // namespace
