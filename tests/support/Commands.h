#pragma once
#include <memory>
#include <string>

namespace ct {
class Console;
class Engine;
}  // namespace ct

namespace ct::test {

// The console as the tests of the engine's lower folders drive it: they check
// that settings are reached by name, and may not link the console themselves.
class Commands {
public:
    explicit Commands(Engine& engine);
    ~Commands();
    std::string execute(const std::string& line);

private:
    std::unique_ptr<Console> console_;
};

}  // namespace ct::test
