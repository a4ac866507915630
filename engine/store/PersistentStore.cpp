#include "engine/store/PersistentStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

/// The type tag stored beside each value.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// A holder keeps the file until it closes, so waiting longer would rarely help.
constexpr int kBusyTimeoutMs = 250;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

/// Leaves a prepared statement reset and unbound when a call is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

bool IsCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // data() of an empty view may be null, which SQLite would bind as NULL rather than "".
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool BindKey(sqlite3_stmt* statement, std::string_view key)
{
    return BindText(statement, 1, key) == SQLITE_OK;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

void LogFallBack(const std::string& what)
{
    Log::Error(ContentText("{}; keeping values in memory, nothing will persist", what));
}

/// The size of a store file too short to hold a database page (a write cut off before the first page,
/// a truncated copy), unless its write-ahead log holds what was written; nothing for other files.
/// SQLite would take such a file for an empty database and start over without a word.
std::optional<std::uintmax_t> TooShortForAStore(const std::string& path)
{
    constexpr std::uintmax_t SmallestDatabase = 512;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size >= SmallestDatabase) return std::nullopt;
    const std::uintmax_t log = fs::exists(path + "-wal", ec) ? fs::file_size(path + "-wal", ec) : 0;
    if (!ec && log > 0) return std::nullopt;
    return size;
}

/// True when `path` names no file yet, or an empty one with no write-ahead log beside it.
bool IsNewFile(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > 0) return false;
    if (ec && fs::exists(path, ec)) return false;
    return !fs::exists(path + "-wal", ec);
}

/// Asks SQLite, once and before its first connection, to take page-cache memory a page at a time.
/// By default every connection sets up twenty pages ahead (some 90 KB, every page of it written),
/// while a store of saved values reads a handful. Too late when something else in the process
/// already started SQLite; it then keeps its own settings, which is harmless.
void ConfigureSqliteOnce()
{
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    (void)configured;
}

/// A free name beside `path` for a file set aside: "<path>.corrupt-<unix time>", with "-2", "-3"...
/// appended when that name is taken.
std::string AsideName(const std::string& path)
{
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

/// One open SQLite connection with its prepared statements.
struct PersistentStore::Connection {
    enum class Outcome { Ok, Corrupt, Failed };

    sqlite3* db = nullptr;
    Statement select, upsert, remove, removeAll;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        select.reset();
        upsert.reset();
        remove.reset();
        removeAll.reset();
        sqlite3_close(db);
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    /// Opens the file at `filename` in WAL mode and checks it; `message` says what went wrong.
    static Outcome OpenFile(const std::string& filename, std::unique_ptr<Connection>& out, std::string& message)
    {
        ConfigureSqliteOnce();
        auto connection = std::make_unique<Connection>();
        const bool fresh = IsNewFile(filename);
        int code = sqlite3_open_v2(filename.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            message = connection->Message();
            return IsCorruption(code) ? Outcome::Corrupt : Outcome::Failed;
        }
        sqlite3_extended_result_codes(connection->db, 1);
        sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
        // A read-only file opens without complaint and only fails at the first write.
        if (sqlite3_db_readonly(connection->db, "main") == 1) {
            message = "the file is read-only";
            return Outcome::Failed;
        }

        // Holding the file for the connection's lifetime spares every transaction its lock calls
        // and keeps the log's index in private memory; set before the first access to take effect.
        std::vector<std::string> rows;
        if (!connection->Query("PRAGMA locking_mode=EXCLUSIVE", rows, code, message)) return Classify(code);
        // A new file turns into a log-mode database by writing its first page through a rollback
        // journal file, flushed four times. The file holds no value yet, so the journal is kept in
        // memory and nothing is flushed: if power fails before the first flush below, what is left is
        // an empty file (a fresh store again) or a damaged first page (set aside as corrupt at the
        // next open), never a lost value. Flushes begin with the log.
        if (fresh && (!connection->Query("PRAGMA synchronous=OFF", rows, code, message) ||
                      !connection->Query("PRAGMA journal_mode=MEMORY", rows, code, message))) {
            return Classify(code);
        }
        if (!connection->Query("PRAGMA journal_mode=WAL", rows, code, message)) return Classify(code);
        if (rows.size() != 1 || rows[0] != "wal") {
            message = "the write-ahead log can't be used";
            return Outcome::Failed;
        }
        // In WAL mode NORMAL still commits each write before the call returns; it skips only the
        // flush to the disk that guards against power loss.
        if (!connection->Query("PRAGMA synchronous=NORMAL", rows, code, message)) return Classify(code);
        // Take the write lock now, so that a file held elsewhere fails here rather than at a write.
        if (!connection->Query("BEGIN EXCLUSIVE", rows, code, message)) return Classify(code);
        if (!connection->Query("COMMIT", rows, code, message)) return Classify(code);
        if (!connection->Query("PRAGMA quick_check", rows, code, message)) return Classify(code);
        if (rows.size() != 1 || rows[0] != "ok") {
            message = rows.empty() ? "integrity check gave no result" : rows[0];
            return Outcome::Corrupt;
        }
        const Outcome prepared = connection->Prepare(code, message);
        if (prepared == Outcome::Ok) out = std::move(connection);
        return prepared;
    }

    /// A fresh connection to a private memory database; null when even that fails.
    static std::unique_ptr<Connection> OpenMemory()
    {
        ConfigureSqliteOnce();
        auto connection = std::make_unique<Connection>();
        if (sqlite3_open_v2(":memory:", &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return nullptr;
        }
        int code = SQLITE_OK;
        std::string message;
        if (connection->Prepare(code, message) != Outcome::Ok) return nullptr;
        return connection;
    }

    /// Runs `sql`, collecting the first column of each row in `rows`.
    bool Query(const char* sql, std::vector<std::string>& rows, int& code, std::string& message)
    {
        rows.clear();
        code = sqlite3_exec(
            db, sql,
            [](void* out, int columns, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(columns > 0 && values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
        if (code == SQLITE_OK) return true;
        code = sqlite3_extended_errcode(db);
        message = Message();
        return false;
    }

    /// Creates the table when missing and prepares the statements. A table of another shape fails
    /// to prepare against and counts as a file that is not a store.
    Outcome Prepare(int& code, std::string& message)
    {
        std::vector<std::string> rows;
        if (!Query(kCreateTable, rows, code, message)) return Classify(code);
        const std::pair<const char*, Statement*> statements[] = {
            {kSelect, &select}, {kUpsert, &upsert}, {kDelete, &remove}, {kDeleteAll, &removeAll}};
        for (const auto& [sql, statement] : statements) {
            sqlite3_stmt* prepared = nullptr;
            code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
            if (code != SQLITE_OK) {
                message = Message();
                return (code & 0xff) == SQLITE_ERROR ? Outcome::Corrupt : Classify(code);
            }
            statement->reset(prepared);
        }
        return Outcome::Ok;
    }

    static Outcome Classify(int code) { return IsCorruption(code) ? Outcome::Corrupt : Outcome::Failed; }

    /// Finds `key`; calls `take(statement, type)` with the statement positioned on its row.
    template <class Take>
    void Find(std::string_view key, Take&& take)
    {
        sqlite3_stmt* statement = select.get();
        StatementUse use(statement);
        if (!BindKey(statement, key)) return LogReadFailure(key);
        const int code = sqlite3_step(statement);
        if (code == SQLITE_ROW) take(statement, static_cast<ValueType>(sqlite3_column_int(statement, 0)));
        else if (code != SQLITE_DONE) LogReadFailure(key);
    }

    /// Stores one value; `bind` binds it as parameter 3.
    template <class Bind>
    bool Write(std::string_view key, ValueType type, Bind&& bind)
    {
        sqlite3_stmt* statement = upsert.get();
        StatementUse use(statement);
        if (!BindKey(statement, key) || sqlite3_bind_int(statement, 2, static_cast<int>(type)) != SQLITE_OK ||
            bind(statement) != SQLITE_OK) {
            return LogWriteFailure(key);
        }
        return sqlite3_step(statement) == SQLITE_DONE || LogWriteFailure(key);
    }

    bool Remove(std::string_view key)
    {
        sqlite3_stmt* statement = remove.get();
        StatementUse use(statement);
        if (!BindKey(statement, key)) return LogWriteFailure(key);
        return sqlite3_step(statement) == SQLITE_DONE || LogWriteFailure(key);
    }

    bool RemoveAll()
    {
        sqlite3_stmt* statement = removeAll.get();
        StatementUse use(statement);
        if (sqlite3_step(statement) == SQLITE_DONE) return true;
        Log::Error(ContentText("Persistent store: deleting all keys failed: {}", Message()));
        return false;
    }

    void LogReadFailure(std::string_view key) const
    {
        Log::Error(ContentText("Persistent store: reading key {} failed: {}", Quoted(key), Message()));
    }

    bool LogWriteFailure(std::string_view key) const
    {
        Log::Error(ContentText("Persistent store: writing key {} failed: {}", Quoted(key), Message()));
        return false;
    }
};

PersistentStore::PersistentStore() = default;
PersistentStore::~PersistentStore() = default;
PersistentStore::PersistentStore(PersistentStore&& other) noexcept
    : m_connection(std::move(other.m_connection)), m_path(std::move(other.m_path)), m_persistent(std::exchange(other.m_persistent, false))
{
    other.m_path.clear();
}

PersistentStore& PersistentStore::operator=(PersistentStore&& other) noexcept
{
    if (this != &other) {
        m_connection = std::move(other.m_connection);
        m_path = std::move(other.m_path);
        other.m_path.clear();
        m_persistent = std::exchange(other.m_persistent, false);
    }
    return *this;
}

bool PersistentStore::Open(const std::string& path)
{
    Close();
    m_path = path;
    if (path == MemoryPath) {
        m_connection = Connection::OpenMemory();
        return m_connection != nullptr;
    }
    if (path.empty()) {
        LogFallBack("Persistent store: no file path given");
        return FallBackToMemory();
    }

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            LogFallBack(ContentText("Persistent store: folder {} can't be created ({})", parent.string(), ec.message()));
            return FallBackToMemory();
        }
    }
    // An absolute name is never read as a "file:" URI, whatever the caller's path looks like.
    const std::string filename = fs::absolute(path, ec).string();
    if (ec) {
        LogFallBack(ContentText("Persistent store: {} can't be resolved ({})", path, ec.message()));
        return FallBackToMemory();
    }

    std::string message;
    auto outcome = Connection::Outcome::Ok;
    if (const auto size = TooShortForAStore(path)) {
        outcome = Connection::Outcome::Corrupt;
        message = ContentText("a file of {} bytes", *size);
    } else {
        outcome = Connection::OpenFile(filename, m_connection, message);
    }
    if (outcome == Connection::Outcome::Corrupt) {
        const std::string aside = AsideName(path);
        fs::rename(path, aside, ec);
        if (ec) {
            LogFallBack(ContentText("Persistent store: {} is corrupt ({}) and can't be moved to {} ({})",
                                    path, message, aside, ec.message()));
            return FallBackToMemory();
        }
        // A leftover log belongs to the old file: replayed into the fresh one it would corrupt it.
        if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
        fs::remove(path + "-shm", ec);
        Log::Warning(ContentText("Persistent store: {} is corrupt or not a database; moved it to {} and started a fresh store",
                                 path, aside));
        outcome = Connection::OpenFile(filename, m_connection, message);
    }
    if (outcome != Connection::Outcome::Ok) {
        LogFallBack(ContentText("Persistent store: {} can't be opened for writing ({})", path, message));
        return FallBackToMemory();
    }
    m_persistent = true;
    return true;
}

bool PersistentStore::FallBackToMemory()
{
    m_connection = Connection::OpenMemory();
    m_persistent = false;
    return false;
}

void PersistentStore::Close()
{
    m_connection.reset();
    m_persistent = false;
}

int PersistentStore::GetInt(std::string_view key, int defaultValue) const
{
    int result = defaultValue;
    if (!m_connection) return result;
    m_connection->Find(key, [&](sqlite3_stmt* statement, ValueType type) {
        if (type != ValueType::Int || sqlite3_column_type(statement, 1) != SQLITE_INTEGER) return;
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    });
    return result;
}

bool PersistentStore::SetInt(std::string_view key, int value)
{
    if (!m_connection) {
        Log::Error(ContentText("Persistent store: not open; key {} was not written", Quoted(key)));
        return false;
    }
    return m_connection->Write(key, ValueType::Int, [&](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 3, value); });
}

float PersistentStore::GetFloat(std::string_view key, float defaultValue) const
{
    float result = defaultValue;
    if (!m_connection) return result;
    m_connection->Find(key, [&](sqlite3_stmt* statement, ValueType type) {
        if (type != ValueType::Float) return;
        const int storage = sqlite3_column_type(statement, 1);
        // SQLite keeps a NaN as NULL.
        if (storage == SQLITE_NULL) result = std::numeric_limits<float>::quiet_NaN();
        else if (storage == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(statement, 1));
    });
    return result;
}

bool PersistentStore::SetFloat(std::string_view key, float value)
{
    if (!m_connection) {
        Log::Error(ContentText("Persistent store: not open; key {} was not written", Quoted(key)));
        return false;
    }
    return m_connection->Write(key, ValueType::Float, [&](sqlite3_stmt* statement) {
        return std::isnan(value) ? sqlite3_bind_null(statement, 3) : sqlite3_bind_double(statement, 3, value);
    });
}

std::string PersistentStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::string result(defaultValue);
    if (!m_connection) return result;
    m_connection->Find(key, [&](sqlite3_stmt* statement, ValueType type) {
        if (type != ValueType::String || sqlite3_column_type(statement, 1) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
    });
    return result;
}

bool PersistentStore::SetString(std::string_view key, std::string_view value)
{
    if (!m_connection) {
        Log::Error(ContentText("Persistent store: not open; key {} was not written", Quoted(key)));
        return false;
    }
    return m_connection->Write(key, ValueType::String, [&](sqlite3_stmt* statement) {
        return BindText(statement, 3, value);
    });
}

bool PersistentStore::HasKey(std::string_view key) const
{
    bool found = false;
    if (!m_connection) return found;
    m_connection->Find(key, [&](sqlite3_stmt*, ValueType) { found = true; });
    return found;
}

bool PersistentStore::DeleteKey(std::string_view key)
{
    if (!m_connection) {
        Log::Error(ContentText("Persistent store: not open; key {} was not deleted", Quoted(key)));
        return false;
    }
    return m_connection->Remove(key);
}

bool PersistentStore::DeleteAll()
{
    if (!m_connection) {
        Log::Error("Persistent store: not open; keys were not deleted");
        return false;
    }
    return m_connection->RemoveAll();
}

}  // namespace Engine
