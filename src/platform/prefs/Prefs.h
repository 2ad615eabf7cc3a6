#pragma once
#include <map>
#include <memory>
#include <string>

namespace ct {

class Log;

// Player preferences as named ints, kept in memory and written to a SQLite file on save().
// A file that cannot be read is moved aside intact, never overwritten.
class Prefs {
  public:
    Prefs();  // memory only, never written anywhere (save() returns true and does nothing)
    // Opens or creates the store at `file` (parent folders created). An unreadable store is
    // moved aside to "<file>.corrupt-<UTC yyyymmddThhmmss>" with one error line on `log`,
    // and the store starts empty; the next save writes a fresh file.
    static std::unique_ptr<Prefs> open(const std::string& file, Log& log);
    ~Prefs();

    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);  // memory only until save()
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes the whole map in one transaction, durable on return. On failure: false and an
    // error line; the values stay in memory.
    bool save();
    const std::string& file() const { return file_; }  // "" when memory-only
    std::map<std::string, int> all() const { return values_; }

  private:
    Prefs(std::string file, Log* log);
    void load();

    std::string file_;
    Log* log_ = nullptr;
    std::map<std::string, int> values_;
    // Set when an unreadable file could not be moved aside: saving would destroy it.
    bool saveBlocked_ = false;
};

}  // namespace ct
