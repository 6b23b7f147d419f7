/*
 * Supplies the preference tests with a private folder and with helpers that read and write whole
 * files as raw bytes. PathOf is only useful once SetUp has filled in dir, and a fixture that
 * overrides TearDown must call this one for the folder to go.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the test temp dir for each test, removed when the test ends.
class PrefsTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would otherwise turn into
            // nested folders.
            if (c == '/')
                c = '_';
        }
        dir = std::filesystem::path(::testing::TempDir()) /
              ("quorvane_prefs_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + name);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        std::error_code ec;
        // The error code overload keeps a failed cleanup from throwing.
        std::filesystem::remove_all(dir, ec);
    }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir;
};
