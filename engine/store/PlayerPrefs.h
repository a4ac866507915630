#pragma once

#include <string>
#include <string_view>

namespace Engine {

class PersistentStore;

/// The game's persistent key-value store: integers, floats and strings under string keys, reached
/// through static calls. Main thread only.
///
/// The store opens at first use, at "prefs.sqlite3" in Application::PersistentDataPath(); the folder is
/// created when missing. Every write is committed before it returns, so Save() has nothing to do.
/// Reading a missing key, or a key as another type than it was written as, returns the default.
/// Failures never reach the caller: they are logged, and a store that can't be written keeps its
/// values in memory (see PersistentStore).
class PlayerPrefs {
public:
    /// Name of the store's file in the user's data folder.
    static constexpr std::string_view FileName = "prefs.sqlite3";

    /// The integer under `key`, or `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer under `key`, committed at once.
    static void SetInt(std::string_view key, int value);
    /// The float under `key`, or `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores a float under `key`, committed at once.
    static void SetFloat(std::string_view key, float value);
    /// The string under `key`, or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a string under `key`, committed at once.
    static void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key` and its value.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Does nothing: every write is already committed.
    static void Save() {}

    /// The file the store opens by default: FileName in Application::PersistentDataPath().
    static std::string DefaultPath();
    /// Closes the current store and opens the one at `path`; false when it fell back to memory.
    static bool UseStore(const std::string& path);
    /// Closes the current store and switches to a fresh, empty store in memory (for tests).
    static void UseMemory();
    /// Closes the store; the next call opens the default file again.
    static void Shutdown();

private:
    static PersistentStore& Store();
};

}  // namespace Engine
