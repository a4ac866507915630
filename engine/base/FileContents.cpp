#include "engine/base/FileContents.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

/// Appends what `fd` gives until its end (or a failed read) to `text`.
void ReadToEnd(int fd, std::string& text)
{
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> ReadFileContents(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // One read at the file's size, straight into the string.
        const auto size = static_cast<std::size_t>(info.st_size);
        text.resize(size);
        std::size_t filled = 0;
        while (filled < size) {
            const ssize_t got = ::read(fd, text.data() + filled, size - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        text.resize(filled);
    } else {
        ReadToEnd(fd, text);
    }
    ::close(fd);
    return text;
}

}  // namespace Engine
