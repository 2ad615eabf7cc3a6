#pragma once
#include <cstdlib>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ct::test {

// A data folder of a test's own under the system's temp folder, gone with the
// object, so a fixture can start the game again on what it saved.
class TempDataDir {
public:
    explicit TempDataDir(const std::string& stem) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temp folder for " + stem);
        path_ = tmpl;
    }
    ~TempDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ct::test
