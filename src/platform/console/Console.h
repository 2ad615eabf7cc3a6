#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/console/Address.h"
#include "platform/console/ConsoleError.h"

namespace ct {

class Engine;

// The command console: one line in, one line of JSON out,
// {"ok":true,"value":...} or {"ok":false,"error":"..."}. Nothing a line holds
// can throw past execute().
class Console {
public:
    using Handler = std::function<Json(Console&, const std::vector<std::string>& args)>;

    explicit Console(Engine& engine);

    // One command; returns the answer line (no newline).
    std::string execute(const std::string& line);
    // The same, as JSON.
    Json run(const std::string& line);

    // Lets a module bring its own command (press, key, events...). The handler
    // gets the words after the command name and throws ConsoleError or any
    // std::exception for an error.
    void addCommand(std::string name, Handler handler);
    bool hasCommand(const std::string& name) const { return commands_.count(name) != 0; }

    // Requests a scene load and runs frames until it is on screen; throws
    // ConsoleError with the load errors when it cannot be built.
    void loadAndShow(const std::string& name);

    bool quitRequested() const { return quit_; }
    Engine& engine() { return engine_; }
    Address& address() { return address_; }

    // Longest stretches a single command may run, so that a slip of the
    // keyboard cannot hang a run.
    static constexpr int kMaxFrames = 1'000'000;
    static constexpr double kMaxSeconds = 3600.0;

private:
    void addBuiltins();
    Json until(const std::vector<std::string>& args);
    Json move(const std::vector<std::string>& args);
    Json call(const std::vector<std::string>& args);

    Engine& engine_;
    Address address_;
    std::map<std::string, Handler> commands_;
    // Commands other modules bring, and which module that is.
    std::map<std::string, std::string> pending_;
    size_t logCursor_ = 0;
    size_t openedCursor_ = 0;
    bool quit_ = false;
};

}  // namespace ct
