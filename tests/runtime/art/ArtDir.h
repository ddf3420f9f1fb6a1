/*
 * Gives a test its own folder under the system's temporary directory, filled through write() and
 * deleted with the object.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>

namespace arttest {

// An art folder made for one case: a manifest and its files, removed afterwards.
struct ArtDir {
    std::filesystem::path dir;
    explicit ArtDir(const std::string& name) {
        // The process id keeps parallel runs apart; the object's address separates folders alive
        // together under one name.
        dir = std::filesystem::temp_directory_path() /
              ("mayday-art-" + name + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir);
    }
    ~ArtDir() {
        // With an error code, a failed removal doesn't throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ArtDir(const ArtDir&) = delete;
    ArtDir& operator=(const ArtDir&) = delete;
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(dir / file, std::ios::binary) << text;
    }
};

}  // namespace arttest
