#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace ct::test {

// Presses the on-screen button at `path` as a tap would; a test failure,
// with the reason, when there is none or it takes no press now.
inline void pressButton(Engine& engine, const std::string& path) {
    GameObject* o = engine.find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << "no button at " << path;
    std::string why;
    EXPECT_TRUE(UiSystem::get().press(*b, &why)) << path << ": " << why;
}

}  // namespace ct::test
