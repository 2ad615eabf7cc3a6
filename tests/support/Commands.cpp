/*
 * Forwards command lines to a console that it builds on the given engine and owns.
 */
#include "support/Commands.h"

#include "platform/console/Console.h"

namespace ct::test {

Commands::Commands(Engine& engine) : console_(std::make_unique<Console>(engine)) {}
// Defined here, where Console is a complete type, as the unique_ptr needs to delete it.
Commands::~Commands() = default;
std::string Commands::execute(const std::string& line) { return console_->execute(line); }

}  // namespace ct::test
