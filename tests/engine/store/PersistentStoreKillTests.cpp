#include "engine/store/PersistentStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/store/StoreTestSupport.h"

namespace Engine {
namespace {

using Testing::StoreFolderTest;

constexpr int kKeys = 6;

/// The text written under every string key in round `n` of the writer; its length varies so that a
/// torn write would show.
std::string TextOf(int n) { return std::string(static_cast<std::size_t>(20 + n % 300), static_cast<char>('a' + n % 26)) + std::to_string(n); }

/// Runs in the child: continues from the stored round, writes every key per round in a fixed order and
/// reports each finished round through `reportFd`. Never returns.
[[noreturn]] void WriteForever(const std::string& path, int reportFd)
{
    PersistentStore store;
    if (!store.Open(path)) ::_exit(2);
    for (int round = store.GetInt("int0") + 1; round < 10'000'000; ++round) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string suffix = std::to_string(k);
            if (!store.SetInt("int" + suffix, round) || !store.SetString("text" + suffix, TextOf(round)) ||
                !store.SetFloat("float" + suffix, static_cast<float>(round) + 0.5f)) {
                ::_exit(3);
            }
        }
        if (::write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) ::_exit(4);
    }
    ::_exit(0);
}

class PersistentStoreKillTest : public StoreFolderTest {
protected:
    /// The round each value was written in, in the writer's order; -1 for a value no round wrote.
    std::vector<int> StoredRounds(const PersistentStore& store, int lastReported) const
    {
        std::vector<int> rounds;
        for (int k = 0; k < kKeys; ++k) {
            const std::string suffix = std::to_string(k);
            rounds.push_back(store.GetInt("int" + suffix, -1));
            const std::string text = store.GetString("text" + suffix);
            int textRound = -1;
            for (int n : {lastReported, lastReported + 1}) {
                if (text == TextOf(n)) textRound = n;
            }
            rounds.push_back(textRound);
            const float value = store.GetFloat("float" + suffix, -1.0f);
            rounds.push_back(value - static_cast<float>(static_cast<int>(value)) == 0.5f ? static_cast<int>(value) : -1);
        }
        return rounds;
    }
};

TEST_F(PersistentStoreKillTest, WriterKilledMidLoopLeavesEveryKeyAtItsOldOrNewValue)
{
    const std::string path = PathOf("prefs.sqlite3");
    std::mt19937 random(99);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Let it run a little, then kill it at an unpredictable point inside its loop.
        int lastReported = -1;
        int reports = 0;
        const int wanted = 20 + static_cast<int>(random() % 40);
        int round = 0;
        while (reports < wanted && ::read(pipeFds[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) {
            lastReported = round;
            ++reports;
        }
        ::usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (::read(pipeFds[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) lastReported = round;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own with status " << WEXITSTATUS(status);
        ASSERT_EQ(reports, wanted);

        m_log->Clear();
        PersistentStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(m_log->Lines().empty());
        // Every reported round is complete; at most the next one is partly written, in order.
        const std::vector<int> rounds = StoredRounds(store, lastReported);
        for (const int n : rounds) EXPECT_TRUE(n == lastReported || n == lastReported + 1) << n << " after " << lastReported;
        EXPECT_TRUE(std::is_sorted(rounds.rbegin(), rounds.rend())) << "writes were lost or reordered";
    }
}

}  // namespace
}  // namespace Engine
