#pragma once
// A fresh folder for one headless run's files (settings, scripts, dumps), removed after the
// test, and readers for the dumps written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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
    nlohmann::json read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str());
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
