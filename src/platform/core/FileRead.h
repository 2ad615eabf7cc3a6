#pragma once
#include <string>

namespace ct {

enum class FileRead { Ok, Missing, Refused };

// Reads the whole of a regular file into `text`. Anything else at the path (a
// FIFO, a device, a folder) is refused with `error` set, without blocking: a
// FIFO opened for reading would wait for a writer for ever.
FileRead readRegularFile(const std::string& path, std::string& text, std::string& error);

}  // namespace ct
