#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace Bench {

/// Threads Mesa's llvmpipe started for rasterising (named "llvmpipe-N") in this process.
inline int CountMesaThreads()
{
    int threads = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads += name.rfind("llvmpipe", 0) == 0;
    }
    return threads;
}

}  // namespace Bench
