/*
 * Exercises the static preferences interface, which keeps one current store for the whole process.
 * Because that store outlives a single test, SetUp puts an empty memory store in place and
 * TearDown shuts it down. Tests that need a file either name it through UseStore, or set the data
 * folder and call Shutdown, so that the next access opens the default file there. Where a file is
 * written, its contents are checked through a separate PersistentStore or by switching back to it.
 */
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/store/PersistentStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace Engine {
namespace {

using Testing::StoreFolderTest;

/// Every test runs on a fresh memory store, so none touches the user's folder.
class PlayerPrefsTest : public StoreFolderTest {
protected:
    void SetUp() override
    {
        StoreFolderTest::SetUp();
        PlayerPrefs::UseMemory();
    }

    void TearDown() override
    {
        // The store is shut down before the folder is removed, as it may have a file open in
        // there.
        PlayerPrefs::Shutdown();
        // The data path is process-wide too; left set, it would point later tests at a folder that
        // no longer exists.
        Application::SetPersistentDataPath("");
        StoreFolderTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, StoresAndReadsEachType)
{
    PlayerPrefs::SetInt("Level", 7);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("Name", "it's me");
    PlayerPrefs::Save();

    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "it's me");
    // "Level" holds an int, so reading it as a string gives the caller's default rather than "7".
    EXPECT_EQ(PlayerPrefs::GetString("Level", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheTypeDefaultOrTheCallersDefault)
{
    EXPECT_EQ(PlayerPrefs::GetInt("no_ads"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("no_ads", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("x"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("x"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll)
{
    PlayerPrefs::SetInt("Level", 1);
    PlayerPrefs::SetInt("Tutorial", 1);
    PlayerPrefs::SetInt("SkyBoxMaterials", 2);
    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SkyBoxMaterials"));
}

TEST_F(PlayerPrefsTest, UseMemoryStartsEmpty)
{
    PlayerPrefs::SetInt("Level", 4);
    // A repeated call doesn't keep the current memory store but starts a new, empty one.
    PlayerPrefs::UseMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(PlayerPrefsTest, FirstUseOpensPrefsFileInTheDataFolder)
{
    Application::SetPersistentDataPath(PathOf("user/data"));
    // The path alone changes nothing while the memory store from SetUp is in use; Shutdown drops
    // it, so the next access opens the file.
    PlayerPrefs::Shutdown();
    EXPECT_EQ(PlayerPrefs::DefaultPath(), PathOf("user/data/prefs.sqlite3"));

    PlayerPrefs::SetInt("Level", 5);
    // This releases the file, which the separate store below could not open otherwise.
    PlayerPrefs::Shutdown();
    {
        // The inner block destroys this store before PlayerPrefs opens the same file again.
        PersistentStore file;
        ASSERT_TRUE(file.Open(PathOf("user/data/prefs.sqlite3")));
        EXPECT_EQ(file.GetInt("Level"), 5);
    }
    // Using it again after Shutdown reopens the same file.
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
    EXPECT_TRUE(m_log->Lines().empty());
}

TEST_F(PlayerPrefsTest, UseStoreSwitchesFiles)
{
    ASSERT_TRUE(PlayerPrefs::UseStore(PathOf("a.sqlite3")));
    PlayerPrefs::SetInt("Level", 1);
    ASSERT_TRUE(PlayerPrefs::UseStore(PathOf("b.sqlite3")));
    // The key was written to a.sqlite3 only, so finding it here would mean that values leak from
    // one store to the next.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    PlayerPrefs::SetInt("Level", 2);
    ASSERT_TRUE(PlayerPrefs::UseStore(PathOf("a.sqlite3")));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
}

TEST_F(PlayerPrefsTest, UnwritableDataFolderStillServesValuesFromMemory)
{
    // An ordinary file stands where a folder is needed, so "blocked/orvik" can't be created and
    // the open is bound to fail.
    WriteFile(PathOf("blocked"), "");
    Application::SetPersistentDataPath(PathOf("blocked/orvik"));
    PlayerPrefs::Shutdown();

    PlayerPrefs::SetInt("Level", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    // A second write and read show that the fallback store stays in use instead of being opened
    // anew for each call.
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    ASSERT_EQ(m_log->Lines().size(), 1u);  // reported once, at the lazy open
    EXPECT_EQ(m_log->Lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace Engine
