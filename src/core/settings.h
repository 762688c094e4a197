#pragma once
// The player's stored settings: typed values by name, kept in one sealed text file that is replaced
// atomically, so a crash or power loss leaves either the old file or the new one, never half of one.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace nh {

// The steps of a save, in order; a fault hook can fail any of them.
enum class SaveStep { OpenTemp, Write, SyncFile, Rename, SyncFolder };

class Settings {
public:
    // Called before each save step; returning false makes that step fail as a system call would.
    using SaveFaultHook = std::function<bool(SaveStep)>;

    // An empty path keeps the settings in memory only.
    explicit Settings(std::string path = {});

    // Replaces the values with the file's. A missing file is a first run: empty, true. A damaged
    // file is moved aside as path + ".bad" with one warning: empty, false. A path that is not a
    // regular file (a device, a FIFO, a folder) is left alone with one warning and the settings
    // stay in memory only: empty, false. A temporary file left by a save cut short is removed.
    bool load();
    // Writes every value, keys sorted. False (with one warning) if any step failed; the previous
    // file is then still whole. Memory-only settings succeed without writing anything.
    bool save();
    const std::string& path() const { return path_; }
    // True while some change has not been saved.
    bool dirty() const { return dirty_; }

    bool hasKey(const std::string& key) const;
    // A missing key, or one stored with another type, gives the default.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    // Setting a key replaces its value and its type.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Every value as one line of the file ("f LookSensitivity=0.5"), keys sorted: what a
    // recording keeps of the settings a run started with.
    std::vector<std::string> lines() const;
    // Adds the value of one such line; false, with why, for a line the file could not hold or a
    // key already set.
    bool addLine(const std::string& line, std::string& why);

    void setSaveFaultHook(SaveFaultHook hook) { faultHook_ = std::move(hook); }

    // The instance game code reads and writes; a memory-only one until the runner installs its own.
    // Main thread only. setCurrent(nullptr) goes back to the memory-only instance.
    static Settings& current();
    static void setCurrent(Settings* settings);

private:
    using Stored = std::variant<int, float, std::string>;
    void put(const std::string& key, Stored value);
    bool failSave(SaveStep step, int fd, bool tempExists);
    void removeStaleTemp();

    std::string path_;
    std::map<std::string, Stored> values_;
    bool dirty_ = false;
    bool memoryOnly_ = false; // the path is not a regular file: never written
    SaveFaultHook faultHook_;
};

} // namespace nh
