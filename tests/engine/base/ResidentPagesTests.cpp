// Giving back code pages: the resident size falls, the code still runs, and only the named objects
// are touched.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/ResidentPages.h"

namespace Engine::Testing {
namespace {

/// Resident kilobytes of the mappings whose path contains `part`, from /proc/self/smaps.
long ResidentKbOf(const std::string& part)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long total = 0;
    while (std::getline(smaps, line)) {
        const auto colon = line.find(':'), space = line.find(' ');
        if (colon != std::string::npos && colon < space) {
            if (inside && line.rfind("Rss:", 0) == 0) total += std::strtol(line.c_str() + 4, nullptr, 10);
            continue;
        }
        inside = line.find(part) != std::string::npos;
    }
    return total;
}

std::string LibraryNamed(const std::string& part)
{
    for (const std::string& object : ResidentPages::LoadedObjects())
        if (object.find(part) != std::string::npos) return object;
    return {};
}

#if defined(__linux__) && !defined(__ANDROID__)

TEST(ResidentPagesTest, NamesTheExecutableAndItsLibraries)
{
    const std::vector<std::string> objects = ResidentPages::LoadedObjects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), ""), objects.end()) << "the executable itself";
    EXPECT_FALSE(LibraryNamed("libstdc++").empty());
    EXPECT_TRUE(LibraryNamed("vdso").empty()) << "the kernel's vDSO is no file";
}

TEST(ResidentPagesTest, DroppedCodePagesLeaveTheResidentSetAndStillRun)
{
    const std::string libm = LibraryNamed("libm.so");
    ASSERT_FALSE(libm.empty());
    volatile double x = 0.5;
    const double before = std::cos(x) + std::exp(x) + std::log1p(x);  // libm's code, resident now
    const long residentBefore = ResidentKbOf("libm.so");
    ASSERT_GT(residentBefore, 0);

    EXPECT_GT(ResidentPages::DropCodePages({libm}), 0u);
    EXPECT_LT(ResidentKbOf("libm.so"), residentBefore);
    EXPECT_EQ(std::cos(x) + std::exp(x) + std::log1p(x), before) << "the code comes back from the file";

    // Objects not named keep their pages; an empty list touches nothing.
    const long libstdcxx = ResidentKbOf("libstdc++");
    EXPECT_EQ(ResidentPages::DropCodePages({}), 0u);
    EXPECT_EQ(ResidentPages::DropCodePages({"/no/such/library.so"}), 0u);
    EXPECT_GE(ResidentKbOf("libstdc++"), libstdcxx);
}

TEST(ResidentPagesTest, EveryObjectCanBeDroppedWhileOtherThreadsRun)
{
    // Threads calling into the executable and the libraries while all their code pages go: their
    // results and the process's data (relocated tables, the heap) stay as they were.
    std::vector<std::string> words{"relocated", "tables", "and", "heap"};
    std::atomic<bool> stop{false};
    std::atomic<long> rounds{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&] {
            while (!stop) {
                std::ostringstream joined;  // virtual calls through the library's relocated tables
                for (const std::string& w : words) joined << w;
                if (joined.str() != "relocatedtablesandheap" || std::to_string(std::lround(std::sqrt(1764.0))) != "42") std::abort();
                ++rounds;
            }
        });
    for (int i = 0; i < 5; ++i) EXPECT_GT(ResidentPages::DropCodePages(ResidentPages::LoadedObjects()), 0u);
    ResidentPages::DropCodePagesInBackground(ResidentPages::LoadedObjects());
    const long seen = rounds;
    while (rounds < seen + 1000) std::this_thread::yield();
    stop = true;
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(words[3], "heap");
}

#endif

}  // namespace
}  // namespace Engine::Testing
