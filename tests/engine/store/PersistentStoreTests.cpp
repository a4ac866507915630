/*
 * Checks that a key-value store backed by an SQLite file keeps ints, floats and strings exactly,
 * and how it behaves when closed, moved, held in memory or refused its file. The fixture opens a
 * store on a file in the test's own temporary folder before each test body. Round-trip tests write
 * a value, call Reopen and read it back, so a value that had lived only in memory would be caught.
 * Their reads pass a default that differs from the stored value, which makes a lost entry visible.
 * Several tests also compare the captured log, since silence on harmless calls is part of the
 * expected behaviour.
 */
#include "engine/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/store/StoreTestSupport.h"

namespace Engine {
namespace {

using Testing::StoreFolderTest;

// GoogleTest skips the test body when an ASSERT fails in SetUp, so every body may rely on an open,
// file-backed store.
class PersistentStoreTest : public StoreFolderTest {
protected:
    void SetUp() override
    {
        StoreFolderTest::SetUp();
        ASSERT_TRUE(m_store.Open(PathOf("prefs.sqlite3")));
        // A memory store also opens with true, so the result of Open alone doesn't prove that
        // values reach the file.
        ASSERT_TRUE(m_store.IsPersistent());
    }

    /// Closes the store and opens the same file again.
    void Reopen()
    {
        // The file has to be released first: a store that opens a file held by another one is
        // refused it and falls back to memory.
        m_store.Close();
        // A failing ASSERT here returns from Reopen only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(m_store.Open(PathOf("prefs.sqlite3")));
    }

    // As a member of the derived class it is destroyed before the base's temporary folder, so the
    // store is gone before its file is removed.
    PersistentStore m_store;
};

TEST_F(PersistentStoreTest, IntegersRoundTripThroughTheFile)
{
    // Each pass overwrites the same key, so replacing an earlier value is covered too. The default
    // 7 used below isn't in the list and can't pass for a stored value.
    const std::vector<int> values = {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const int value : values) {
        ASSERT_TRUE(m_store.SetInt("Level", value));
        EXPECT_EQ(m_store.GetInt("Level", 7), value);
        Reopen();
        EXPECT_EQ(m_store.GetInt("Level", 7), value);
    }
}

TEST_F(PersistentStoreTest, FloatsRoundTripBitForBit)
{
    const std::vector<float> values = {
        0.0f, -0.0f, 0.15f, -123.456f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::denorm_min(),  // smallest subnormal
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const float value : values) {
        ASSERT_TRUE(m_store.SetFloat("scale", value));
        Reopen();
        const float read = m_store.GetFloat("scale", 99.0f);
        EXPECT_EQ(read, value);
        // 0.0f == -0.0f is true, so the comparison above can't tell the two zeros apart; the sign
        // bit can.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << value;
    }
}

TEST_F(PersistentStoreTest, NaNStaysNaN)
{
    // NaN compares unequal even to itself, so it can't go through the list of the float test and
    // needs isnan.
    ASSERT_TRUE(m_store.SetFloat("scale", std::numeric_limits<float>::quiet_NaN()));
    Reopen();
    EXPECT_TRUE(std::isnan(m_store.GetFloat("scale", 1.0f)));
    // The entry must still exist as well: a NaN value is not the same as a missing key.
    EXPECT_TRUE(m_store.HasKey("scale"));
}

TEST_F(PersistentStoreTest, StringsRoundTripByteForByte)
{
    // The length 10 is given for the string with an embedded nul because the constructor without
    // it would stop after the three bytes of "nul". Quotes and SQL text must come back as plain
    // data.
    const std::vector<std::string> values = {
        "", "plain", "it's \"quoted\"", "'); DROP TABLE prefs; --", std::string("nul\0inside", 10),
        "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x9A\xB2", std::string(100000, 'x'), "line\nbreak\ttab"};
    for (const std::string& value : values) {
        ASSERT_TRUE(m_store.SetString("doc", value));
        Reopen();
        // For the empty string this tells a stored "" from a missing key, which would read as
        // "default".
        EXPECT_EQ(m_store.GetString("doc", "default"), value);
    }
}

TEST_F(PersistentStoreTest, MissingKeysReadAsDefaults)
{
    EXPECT_EQ(m_store.GetInt("absent"), 0);
    EXPECT_EQ(m_store.GetInt("absent", -5), -5);
    EXPECT_EQ(m_store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(m_store.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(m_store.GetString("absent"), "");
    EXPECT_EQ(m_store.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(m_store.HasKey("absent"));
    // A missing key is an ordinary case, so none of the reads above may log anything.
    EXPECT_TRUE(m_log->Lines().empty());
}

TEST_F(PersistentStoreTest, ReadingAsAnotherTypeGivesTheDefault)
{
    // All three values amount to 3, so a read that converted between types would return 3 instead
    // of the default.
    ASSERT_TRUE(m_store.SetInt("int", 3));
    ASSERT_TRUE(m_store.SetFloat("float", 3.0f));
    ASSERT_TRUE(m_store.SetString("string", "3"));

    EXPECT_EQ(m_store.GetInt("float", -1), -1);
    EXPECT_EQ(m_store.GetInt("string", -1), -1);
    EXPECT_EQ(m_store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(m_store.GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(m_store.GetString("int", "d"), "d");
    EXPECT_EQ(m_store.GetString("float", "d"), "d");
    EXPECT_EQ(m_store.GetString("int"), "");
}

TEST_F(PersistentStoreTest, WritingAnotherTypeReplacesValueAndType)
{
    ASSERT_TRUE(m_store.SetInt("key", 5));
    ASSERT_TRUE(m_store.SetString("key", "five"));
    Reopen();
    EXPECT_EQ(m_store.GetString("key"), "five");
    // The key holds one value with one type: after the string is written, the int 5 must not be
    // reachable any more.
    EXPECT_EQ(m_store.GetInt("key", -1), -1);
}

TEST_F(PersistentStoreTest, KeysAreMatchedExactlyWhateverTheyContain)
{
    // The keys differ by case, a trailing space or a byte after a nul, or look like SQL and
    // wildcards. "a\0b" and "a\0c" would collide if keys were cut at the nul.
    const std::vector<std::string> keys = {
        "Level", "level", "Level ", "", "it's", "\"quoted\"", "a' OR '1'='1", "%", "_", "*",
        "key; DELETE FROM prefs", std::string("a\0b", 3), std::string("a\0c", 3), "\xE2\x9C\x93"};
    // Values start at 1 because GetInt returns 0 for a missing key; index 0 would otherwise pass
    // without being stored.
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(m_store.SetInt(keys[i], static_cast<int>(i) + 1));
    Reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(m_store.HasKey(keys[i])) << i;
        EXPECT_EQ(m_store.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    }
    EXPECT_FALSE(m_store.HasKey("LEVEL"));
    // The two-byte key is a prefix of two stored keys, and a prefix must not match.
    EXPECT_FALSE(m_store.HasKey(std::string("a\0", 2)));
}

TEST_F(PersistentStoreTest, DeleteKeyRemovesOnlyThatKeyAndPersists)
{
    ASSERT_TRUE(m_store.SetInt("a", 1));
    ASSERT_TRUE(m_store.SetFloat("b", 2.0f));
    ASSERT_TRUE(m_store.SetString("it's", "3"));

    EXPECT_TRUE(m_store.DeleteKey("it's"));
    // Deleting a key that doesn't exist counts as success.
    EXPECT_TRUE(m_store.DeleteKey("never written"));
    Reopen();
    EXPECT_FALSE(m_store.HasKey("it's"));
    EXPECT_EQ(m_store.GetString("it's", "gone"), "gone");
    EXPECT_EQ(m_store.GetInt("a"), 1);
    EXPECT_EQ(m_store.GetFloat("b"), 2.0f);
}

TEST_F(PersistentStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable)
{
    ASSERT_TRUE(m_store.SetInt("a", 1));
    ASSERT_TRUE(m_store.SetString("b", "2"));
    EXPECT_TRUE(m_store.DeleteAll());
    Reopen();
    EXPECT_FALSE(m_store.HasKey("a"));
    EXPECT_FALSE(m_store.HasKey("b"));
    ASSERT_TRUE(m_store.SetInt("a", 4));
    EXPECT_EQ(m_store.GetInt("a"), 4);
}

TEST_F(PersistentStoreTest, FileHeldByAnOpenStoreIsNotSharedWithASecondOne)
{
    ASSERT_TRUE(m_store.SetInt("Level", 3));
    PersistentStore other;
    // Open returns false here, yet the store is usable afterwards: it falls back to memory, which
    // is why the write of 9 below succeeds.
    EXPECT_FALSE(other.Open(PathOf("prefs.sqlite3")));
    EXPECT_FALSE(other.IsPersistent());
    ASSERT_EQ(m_log->Texts(), std::vector<std::string>{"Persistent store: " + PathOf("prefs.sqlite3") +
                                                       " can't be opened for writing (database is locked); "
                                                       "keeping values in memory, nothing will persist"});
    EXPECT_TRUE(other.SetInt("Level", 9));
    EXPECT_TRUE(m_store.SetInt("Level", 4));

    other.Close();
    Reopen();
    // The 9 went to the other store's memory only, so the file holds the 4 written by its owner.
    EXPECT_EQ(m_store.GetInt("Level"), 4);
}

TEST_F(PersistentStoreTest, MoveHandsOverTheOpenFile)
{
    ASSERT_TRUE(m_store.SetInt("Level", 2));
    PersistentStore moved(std::move(m_store));
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_TRUE(moved.IsPersistent());
    EXPECT_EQ(moved.Path(), PathOf("prefs.sqlite3"));
    EXPECT_EQ(moved.GetInt("Level"), 2);
    EXPECT_FALSE(m_store.IsOpen());  // a moved-from store is closed

    PersistentStore assigned;
    // The target already has a store open, so the assignment has to replace it; reading 2 below
    // proves that the values come from the moved file.
    ASSERT_TRUE(assigned.Open(std::string(PersistentStore::MemoryPath)));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetInt("Level"), 2);
    EXPECT_TRUE(assigned.SetInt("Level", 5));
}

TEST_F(PersistentStoreTest, ClosedStoreReadsDefaultsAndRefusesWrites)
{
    ASSERT_TRUE(m_store.SetInt("Level", 2));
    m_store.Close();
    // A second Close must do nothing, and must not add a line to the log compared below.
    m_store.Close();
    EXPECT_FALSE(m_store.IsOpen());
    EXPECT_EQ(m_store.GetInt("Level", 9), 9);
    EXPECT_FALSE(m_store.HasKey("Level"));
    EXPECT_FALSE(m_store.SetInt("Level", 3));
    // One line in total: reads on a closed store quietly give defaults, while a refused write is
    // reported with its key.
    EXPECT_EQ(m_log->Texts(), std::vector<std::string>{"Persistent store: not open; key \"Level\" was not written"});
}

TEST_F(PersistentStoreTest, MemoryStoresStartEmptyAndNeverTouchTheDisk)
{
    PersistentStore memory;
    ASSERT_TRUE(memory.Open(std::string(PersistentStore::MemoryPath)));
    EXPECT_FALSE(memory.IsPersistent());
    ASSERT_TRUE(memory.SetInt("Level", 1));
    EXPECT_EQ(memory.GetInt("Level"), 1);

    // Opening again without Close drops the old contents, so the key written above is gone.
    ASSERT_TRUE(memory.Open(std::string(PersistentStore::MemoryPath)));
    EXPECT_FALSE(memory.HasKey("Level"));
    // If the memory path were taken for a file name, a file of that name would turn up in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists(PersistentStore::MemoryPath));
}

TEST_F(PersistentStoreTest, OpenCreatesMissingFolders)
{
    PersistentStore nested;
    // None of the folders a, b and c exists yet, so Open has to create the whole chain before the
    // file.
    const std::string path = PathOf("a/b/c/prefs.sqlite3");
    ASSERT_TRUE(nested.Open(path));
    ASSERT_TRUE(nested.SetInt("Tutorial", 1));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_TRUE(m_log->Lines().empty());
}

}  // namespace
}  // namespace Engine
