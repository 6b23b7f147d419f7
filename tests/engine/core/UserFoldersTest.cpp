/*
 * Checks where the engine puts its data and cache folders for given settings of three environment
 * variables. The variables belong to the whole process, so the fixture saves them before each test
 * and puts them back afterwards. The folders are asked for again after each change, so an answer
 * kept from an earlier call would fail.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/UserFolders.h"

namespace {

// The variables each case sets, restored afterwards.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that restoring can unset it
            // again.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i)
            Set(kNames[i], saved[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // TearDown pairs these names with the saved values by index, so both must keep the same order.
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(UserFoldersTest, CachesAndPicturesGoToTheUsersFoldersByTheXdgRules) {
    struct Case {
        std::optional<std::string> data, cache, home;
        const char* dataFolder;
        const char* cacheFolder;
    };
    // In order: absolute XDG paths win; unset ones fall back to folders under HOME; relative ones
    // are ignored as if unset; without HOME the folders land in the current directory.
    const Case cases[] = {
        {"/d", "/c", "/home/ada", "/d/quorvane", "/c/quorvane"},
        {std::nullopt, std::nullopt, "/home/ada", "/home/ada/.local/share/quorvane",
         "/home/ada/.cache/quorvane"},
        {"relative", "relative", "/home/ada", "/home/ada/.local/share/quorvane", "/home/ada/.cache/quorvane"},
        {std::nullopt, std::nullopt, std::nullopt, "./quorvane-data", "./quorvane-cache"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.data);
        Set("XDG_CACHE_HOME", c.cache);
        Set("HOME", c.home);
        EXPECT_EQ(Engine::UserFolders::Data(), c.dataFolder);
        EXPECT_EQ(Engine::UserFolders::Cache(), c.cacheFolder);
    }
}

}  // namespace
