/*
 * These tests open a store on files and folders it can't use and check which of two fallbacks it
 * takes. Content that isn't a usable store is moved aside under a time-stamped name, one warning
 * is logged and a fresh store that persists takes its place. A path that can't be written makes
 * Open return false and log an error, while the store goes on holding values in memory and leaves
 * what is on disk alone. The log is counted as strictly as the files, so an extra or missing
 * message fails too.
 */
#include "engine/store/PersistentStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/store/StoreTestSupport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::StoreFolderTest;

class PersistentStoreRecoveryTest : public StoreFolderTest {
protected:
    /// Files in the test folder whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            // Searching backwards from position 0 can match only at the start of the name. The
            // store's own file doesn't match the longer prefix used for files set aside.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        }
        // Full paths, in no particular order, so callers with more than one match must not rely on
        // which comes first.
        return found;
    }

    /// A real store with enough keys to span many pages, closed so that the log is folded back in.
    std::string MakeLargeStore(const std::string& path)
    {
        PersistentStore store;
        EXPECT_TRUE(store.Open(path));
        // 500 values of 100 characters are 50,000 bytes before any overhead, so a cut at 30,000
        // bytes is sure to lose part of the database.
        for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        store.Close();
        return ReadFile(path);
    }
};

std::string RandomBytes(std::size_t count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
struct CorruptCase {
    const char* name;
    int kind;  // 0 random bytes, 1 text file, 2 truncated database, 3 database cut inside its header, 4 empty, 5 one byte
};

class CorruptFileTest : public PersistentStoreRecoveryTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsSetAsideWithAWarningAndAFreshStoreStarts)
{
    const std::string path = PathOf("prefs.sqlite3");
    std::string bytes;
    // Kinds 2 and 3 first build a real store at the same path, which the write below then replaces
    // with its cut copy. 50 bytes is half of SQLite's 100-byte header.
    switch (GetParam().kind) {
    case 0: bytes = RandomBytes(8192); break;
    case 1: bytes = "Level=3\nTutorial=0\n"; break;
    case 2: bytes = MakeLargeStore(path).substr(0, 30000); break;
    case 3: bytes = MakeLargeStore(path).substr(0, 50); break;
    case 4: bytes = ""; break;
    case 5: bytes = "S"; break;
    }
    WriteFile(path, bytes);
    // Building the large store also goes through Open, so the log is emptied to make the count
    // below cover only the open under test.
    m_log->Clear();

    // The name of the moved file carries whole seconds since the epoch, so the time is taken on
    // both sides of Open and the stamp must fall between.
    const auto before = std::time(nullptr);
    PersistentStore store;
    EXPECT_TRUE(store.Open(path));
    const auto after = std::time(nullptr);

    EXPECT_TRUE(store.IsPersistent());
    const auto aside = FilesStartingWith("prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // Cuts off the store's path and ".corrupt-" to leave the number. This needs the listing to
    // spell the folder the way PathOf does. std::stoll stops at the first character that isn't a
    // digit, so a further suffix would not matter.
    const long long stamp = std::stoll(aside[0].substr(path.size() + std::string(".corrupt-").size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // The old content must survive the move byte for byte, so that it can still be examined.
    EXPECT_EQ(ReadFile(aside[0]), bytes);
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(m_log->Lines()[0].text, "Persistent store: " + path + " is corrupt or not a database; moved it to " +
                                          aside[0] + " and started a fresh store");

    // The truncated stores were built with key1 in them; nothing is carried over into the fresh
    // one.
    EXPECT_FALSE(store.HasKey("key1"));
    ASSERT_TRUE(store.SetInt("Level", 1));
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Level"), 1);
    // Still the one warning: the fresh file has to open cleanly the second time.
    EXPECT_EQ(m_log->Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptFileTest,
                         ::testing::Values(CorruptCase{"RandomBytes", 0}, CorruptCase{"TextFile", 1},
                                           CorruptCase{"TruncatedDatabase", 2}, CorruptCase{"CutInsideHeader", 3},
                                           CorruptCase{"EmptyFile", 4}, CorruptCase{"OneByte", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistentStoreRecoveryTest, SecondCorruptFileInTheSameSecondGetsItsOwnName)
{
    const std::string path = PathOf("prefs.sqlite3");
    // Both passes normally fall within one second, so the time stamp alone would give the same
    // name twice and the second move could overwrite the first file. The store goes out of scope
    // before the next pass replaces its file.
    for (int i = 0; i < 2; ++i) {
        WriteFile(path, "not a database " + std::to_string(i));
        PersistentStore store;
        EXPECT_TRUE(store.Open(path));
    }
    const auto aside = FilesStartingWith("prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The texts differ by their number, which shows that each file kept its own content.
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(PersistentStoreRecoveryTest, CorruptFileWithLeftoverLogFilesStartsFresh)
{
    const std::string path = PathOf("prefs.sqlite3");
    WriteFile(path, RandomBytes(8192));
    // SQLite looks for its write-ahead log and shared memory under these names next to the
    // database. Left in place, they would be met by the fresh store, which must still open, keep a
    // value and log just one warning.
    WriteFile(path + "-wal", RandomBytes(5000));
    WriteFile(path + "-shm", RandomBytes(32768));

    PersistentStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.SetInt("Level", 2));
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Level"), 2);
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Warning);
}

TEST_F(PersistentStoreRecoveryTest, DatabaseWhosePrefsTableHasAnotherShapeIsSetAside)
{
    const std::string path = PathOf("prefs.sqlite3");
    sqlite3* db = nullptr;
    // Built with SQLite directly so that the file is a valid database and only its table's columns
    // are wrong. It is closed again before the store opens the same path.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('Level', x'03')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PersistentStore store;
    EXPECT_TRUE(store.Open(path));
    ASSERT_EQ(FilesStartingWith("prefs.sqlite3.corrupt-").size(), 1u);
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(store.SetInt("Level", 3));
    EXPECT_EQ(store.GetInt("Level"), 3);
}

struct UnwritableCase {
    const char* name;
    const char* blocker;  // created as a regular file in the test folder
    const char* storePath;
};

class UnwritableFolderTest : public PersistentStoreRecoveryTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFolderTest, LogsAnErrorAndKeepsWorkingInMemory)
{
    WriteFile(PathOf(GetParam().blocker), "a file where a folder should be");
    PersistentStore store;
    // False means that nothing will persist, not that the store is unusable: it still counts as
    // open and takes values.
    EXPECT_FALSE(store.Open(PathOf(GetParam().storePath)));

    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Error);
    EXPECT_NE(m_log->Lines()[0].text.find("keeping values in memory, nothing will persist"), std::string::npos);

    EXPECT_TRUE(store.SetInt("Level", 3));
    EXPECT_EQ(store.GetInt("Level"), 3);
    // The file in the way isn't the store's, so it must be neither moved nor changed.
    EXPECT_EQ(ReadFile(PathOf(GetParam().blocker)), "a file where a folder should be");
}

// In the first case the store's folder is itself a file; in the second the folder is missing and
// can't be created, because its parent is a file.
INSTANTIATE_TEST_SUITE_P(Paths, UnwritableFolderTest,
                         ::testing::Values(UnwritableCase{"FolderIsAFile", "data", "data/prefs.sqlite3"},
                                           UnwritableCase{"AncestorIsAFile", "data", "data/orvik/prefs.sqlite3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistentStoreRecoveryTest, StorePathThatIsAFolderKeepsWorkingInMemory)
{
    const std::string path = PathOf("prefs.sqlite3");
    fs::create_directory(path);
    PersistentStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(store.SetString("name", "rider"));
    EXPECT_EQ(store.GetString("name"), "rider");
    EXPECT_TRUE(fs::is_directory(path));
    // A folder isn't a corrupt store, so it must not be renamed out of the way.
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt-").empty());
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Error);
}

TEST_F(PersistentStoreRecoveryTest, ReadOnlyFolderKeepsWorkingInMemory)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions don't bind the superuser";
    const std::string folder = PathOf("locked");
    fs::create_directory(folder);
    // Read and execute let the folder be listed and entered, but without write no file can be
    // created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    PersistentStore store;
    EXPECT_FALSE(store.Open(folder + "/prefs.sqlite3"));
    EXPECT_TRUE(store.SetInt("Level", 3));
    EXPECT_EQ(store.GetInt("Level"), 3);
    ASSERT_EQ(m_log->Lines().size(), 1u);
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Error);
}

TEST_F(PersistentStoreRecoveryTest, ReadOnlyFileIsLeftAloneAndValuesStayInMemory)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions don't bind the superuser";
    const std::string path = PathOf("prefs.sqlite3");
    {
        // The inner scope destroys this store before the bytes are read and the file is made
        // read-only.
        PersistentStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.SetInt("Level", 3));
    }
    const std::string bytes = ReadFile(path);
    fs::permissions(path, fs::perms::owner_read);

    PersistentStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(store.SetInt("Level", 4));
    EXPECT_EQ(store.GetInt("Level"), 4);
    // The 4 lives in memory only; the file still holds the bytes from when 3 was stored.
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt-").empty());
}

TEST_F(PersistentStoreRecoveryTest, PathThatLooksLikeAUriIsAPlainFileName)
{
    // Relative, so it is resolved against the working folder; run from inside the test folder.
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process. The results are kept in variables and
    // checked after it is restored, so no check can leave the test early in between.
    fs::current_path(m_folder);
    PersistentStore store;
    const bool opened = store.Open("file:prefs.sqlite3?mode=memory");
    const bool wrote = store.SetInt("Level", 6);
    store.Close();
    fs::current_path(previous);

    EXPECT_TRUE(opened);
    EXPECT_TRUE(wrote);
    // Taken as a URI, the name would open a database in memory and leave no file. The literal name
    // on disk shows that it was used as it stands.
    EXPECT_TRUE(fs::is_regular_file(m_folder / "file:prefs.sqlite3?mode=memory"));
    EXPECT_FALSE(fs::exists(m_folder / "prefs.sqlite3"));
}

}  // namespace
}  // namespace Engine
