// The temporary folder every suite writes into: a new one each time, and gone afterwards with all it
// holds, even when a test took its permissions away.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

TEST(TempFolderTest, EachIsNewAndGoesWithEverythingInItEvenWhenLockedOut)
{
    fs::path kept, other;
    {
        TempFolder folder("support");
        TempFolder second("support");
        kept = folder.Path();
        other = second.Path();
        EXPECT_NE(kept, other);
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        EXPECT_EQ(kept.filename().string().rfind("orvik-support-", 0), 0u) << kept;

        folder.Write("a/b/data.bin", std::string("x\0y", 3));
        EXPECT_EQ(folder.Read("a/b/data.bin"), std::string("x\0y", 3));
        folder.Write("a/b/data.bin", "shorter");
        EXPECT_EQ(folder.Read("a/b/data.bin"), "shorter") << "a write replaces the file";
        EXPECT_EQ(folder.Read("missing"), "");
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(other));
}

}  // namespace
}  // namespace Engine::Testing
