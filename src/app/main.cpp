/*
 * Parses the options, then builds and runs the program, turning a std::exception from those last
 * two into exit status 1.
 */
#include <exception>
#include <iostream>

#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    ct::Options options;
    if (auto code = ct::Options::parse(argc, argv, options)) return *code;
    try {
        return ct::Program(std::move(options)).run();
    } catch (const std::exception& e) {
        std::cerr << "croaktown: could not start: " << e.what() << "\n";
        return 1;
    }
}
