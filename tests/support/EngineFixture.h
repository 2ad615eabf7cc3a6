#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace ct::test {

// A fresh engine per test with every type registered and the log kept quiet.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene from JSON text and puts it on screen at once; fails the
    // test on any load error.
    Scene& loadScene(const std::string& json, const std::string& name = "Test");
    // Builds the scene from JSON text and returns the load errors (scene not swapped on error).
    std::vector<std::string> loadErrors(const std::string& json);
    GameObject& obj(const std::string& path);
    size_t errorCount() const { return engine->log().errorCount(); }
    // Every error line logged so far, one to a line; "" when there is none.
    std::string errors() const;
    // How many log lines so far read exactly `line`.
    int logCount(const std::string& line) const;
    std::string assetsDir() const;

    EngineConfig config;
    std::unique_ptr<Engine> engine;
};

}  // namespace ct::test
