#pragma once
// A fresh folder for one headless run's files (settings, scripts, dumps), removed after the
// test, a way to play the game headless, and readers for the files written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "apps/game_app.h"

namespace nh::test {

class RunFolderTest : public ::testing::Test {
protected:
    explicit RunFolderTest(const char* prefix) : prefix_(prefix) {}

    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / (prefix_ + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The file's bytes; empty when it is missing.
    std::string text(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json read(const std::string& name) const { return nlohmann::json::parse(text(name)); }

    // Runs the game on the command line `args` with the repo's scenes: the status it exits with,
    // or -1 when the command line is refused.
    static int play(const std::vector<std::string>& args) {
        auto parsed = nh::app::parseOptions(args);
        if (!parsed.ok()) {
            ADD_FAILURE() << parsed.error;
            return -1;
        }
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        if (int status = game.prepare()) return status;
        return game.runHeadless();
    }
    // The dumped object at `p`, or null.
    static const nlohmann::json* object(const nlohmann::json& dump, const std::string& p) {
        for (auto& o : dump["objects"])
            if (o["path"] == p) return &o;
        return nullptr;
    }
    // The dumped component of `type` on a dumped object, or null.
    static const nlohmann::json* component(const nlohmann::json& o, const std::string& type) {
        for (auto& c : o["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }

    std::filesystem::path dir;

private:
    std::string prefix_;
};

} // namespace nh::test
