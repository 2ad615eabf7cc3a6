#pragma once
#include <stdexcept>

namespace ct {

// A console command that cannot be carried out; the message becomes the
// "error" of the answer line.
class ConsoleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ct
