#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

/// The process's resident memory.
class ResidentPages {
public:
    /// The names of the objects loaded in the process now: the file of every shared library, and ""
    /// for the executable itself.
    static std::vector<std::string> LoadedObjects();

    /// Takes out of the process's resident set the pages of the read-only segments (code and constant
    /// data) of the named loaded objects (as LoadedObjects names them). The kernel keeps them in its page cache and maps back, on
    /// their next use, only the pages that are used again; segments the loader wrote to (relocated
    /// read-only data, text relocations) are left alone, as their pages are private copies. Worth
    /// calling after a library ran much code once: a GL driver's start (a software driver starts
    /// LLVM), a burst of shader compiles. Returns the kilobytes of address range given back; 0 where
    /// the system offers no way to do this.
    static std::size_t DropCodePages(const std::vector<std::string>& objects);
    /// DropCodePages on a thread of its own, so that the caller's frame doesn't wait for the kernel to
    /// unmap the pages; nothing when one is still at work.
    static void DropCodePagesInBackground(std::vector<std::string> objects);
};

}  // namespace Engine
