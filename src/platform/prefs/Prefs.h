#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ct {

class Log;

// Player preferences as named ints, kept in memory and written to a SQLite file on save().
// A file that cannot be read is moved aside intact, never overwritten.
class Prefs {
public:
    Prefs();  // a scratch store by design (the bot's runs, tests): save() keeps nothing, says true
    // A session that may save nothing at all (no data folder, another copy holds it): defaults,
    // and every save() is false with `why`. One error line on `log` says so, here and only here.
    static std::unique_ptr<Prefs> refused(const std::string& why, Log& log);
    // Opens or creates the store at `file` (parent folders created). A damaged store (SQLite
    // says so, its shape is not ours, or its keys and values do not match their stored sum)
    // is moved aside to "<file>.corrupt-<UTC yyyymmddThhmmss>" with one error line on `log`,
    // and the store starts empty; the next save writes a fresh file. An empty file is a
    // fresh store. A store another program keeps locked is left alone: defaults, and each save
    // first tries to read it again; once it can, what was set meanwhile goes on top of it.
    static std::unique_ptr<Prefs> open(const std::string& file, Log& log);
    ~Prefs();

    // Both keep a key with a range inside it: a stored value out of it (an old build's, a
    // hand-edited file's) reads as the nearest end, and is written so.
    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);  // memory only until save()
    // The values `key` means something with, asked for at each read and write.
    using Range = std::function<std::pair<int, int>()>;
    static void setRange(const std::string& key, Range range);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes the keys set or deleted since the last save (or the load) in one transaction;
    // keys this process never touched stay as they are in the file. True: committed and synced
    // to the disk before returning (see docs/reliability.md). On failure: false and an error
    // line; the values stay in memory.
    bool save();
    // Why every save of this session is refused, "" when saving is possible.
    const std::string& refusal() const { return refusal_; }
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
    // Reads the file into `stored_`; false (with saveBlocked_ or retryLoad_ set) when it cannot.
    bool readFile(const char* then);
    bool write(std::string& why);

    std::string file_;
    Log* log_ = nullptr;
    std::map<std::string, int> values_;
    // What the file holds of ours as far as we know: the rows read at the start and then the
    // values of each save. A save writes only the difference.
    std::map<std::string, int> stored_;
    std::string refusal_;
    // The store was held by another program when it was read: read it again before saving.
    bool retryLoad_ = false;
    // Folders made for the store whose own entries have not been synced yet.
    std::vector<std::string> madeFolders_;
    // Set when saving would destroy a file that is not ours to replace.
    bool saveBlocked_ = false;
    std::string blockReason_;
    bool lastSaveFailed_ = false;
    std::string saveError_;
};

}  // namespace ct
