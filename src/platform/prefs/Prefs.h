#pragma once
#include <cstdint>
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
    // Opens or creates the store at `file` (parent folders created). A damaged store (SQLite
    // says so, its shape is not ours, or its keys and values do not match their stored sum)
    // is moved aside to "<file>.corrupt-<UTC yyyymmddThhmmss>" with one error line on `log`,
    // and the store starts empty; the next save writes a fresh file. An empty file is a
    // fresh store. A store another program keeps locked is left alone: defaults, no saving.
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
    // True while the last save() failed: what the player did since is not stored.
    bool lastSaveFailed() const { return lastSaveFailed_; }
    const std::string& saveError() const { return saveError_; }
    const std::string& file() const { return file_; }  // "" when memory-only
    std::map<std::string, int> all() const { return values_; }
    // The sum kept beside the values, over every key and value in key order.
    static uint64_t checksum(const std::map<std::string, int>& values);

private:
    Prefs(std::string file, Log* log);
    void load();

    std::string file_;
    Log* log_ = nullptr;
    std::map<std::string, int> values_;
    // Set when saving would destroy a file that is not ours to replace.
    bool saveBlocked_ = false;
    std::string blockReason_;
    bool lastSaveFailed_ = false;
    std::string saveError_;
};

}  // namespace ct
