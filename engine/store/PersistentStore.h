#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

/// A key-value store of 32-bit signed integers, floats and strings kept in one SQLite file in WAL
/// mode. Main thread only; one instance per file.
///
/// - Keys are arbitrary text (quotes, spaces, any bytes); they are always bound as parameters.
/// - Each key holds one value together with the type it was written as. Reading a missing key, or a
///   key as another type than it was last written as, returns the default (the caller's, or 0, 0.0f,
///   ""). Writing a key as another type replaces value and type.
/// - Every write is its own committed transaction: once a setter returns, the value survives the
///   process being killed. A power cut may lose the last writes, but never the file.
/// - The file is held for as long as the store is open: another store on the same file, in this
///   process or another, can't open it and falls back to memory.
/// - Open never fails hard. A file that is corrupt or not a store is renamed to
///   "<path>.corrupt-<unix time>" with a warning naming both paths, and a fresh store begins. A
///   folder or file that can't be written gives an error line and the store keeps working in memory,
///   where nothing persists.
class PersistentStore {
public:
    /// The path that opens a store living only in memory.
    static constexpr std::string_view MemoryPath = ":memory:";

    /// A closed store: reads return defaults, writes fail until Open.
    PersistentStore();
    ~PersistentStore();
    PersistentStore(PersistentStore&& other) noexcept;
    PersistentStore& operator=(PersistentStore&& other) noexcept;
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    /// Closes any open file, then opens (creating folder and file when missing) the store at `path`,
    /// or a fresh memory store for MemoryPath. True when values will persist (or MemoryPath was
    /// asked for); false when it fell back to memory, after logging why. The store is open either way.
    bool Open(const std::string& path);
    /// Closes the file; later reads return defaults and writes fail. Safe to call when closed.
    void Close();

    /// True between Open and Close.
    bool IsOpen() const { return m_connection != nullptr; }
    /// True when writes reach a file; false in memory (asked for, or after a failed open).
    bool IsPersistent() const { return m_persistent; }
    /// The path given to the last Open; empty when never opened.
    const std::string& Path() const { return m_path; }

    /// The integer under `key`, or `defaultValue` when missing or not written as an integer.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`; false (and an error line) when the write failed.
    bool SetInt(std::string_view key, int value);
    /// The float under `key`, or `defaultValue` when missing or not written as a float.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores `value` under `key`; false (and an error line) when the write failed.
    bool SetFloat(std::string_view key, float value);
    /// The string under `key`, or `defaultValue` when missing or not written as a string.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores `value` under `key`; false (and an error line) when the write failed.
    bool SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes `key` and its value; true also when it was absent. False when the write failed.
    bool DeleteKey(std::string_view key);
    /// Removes every key; false when the write failed.
    bool DeleteAll();

private:
    struct Connection;

    bool FallBackToMemory();

    std::unique_ptr<Connection> m_connection;
    std::string m_path;
    bool m_persistent = false;
};

}  // namespace Engine
