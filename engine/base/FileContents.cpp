#include "engine/base/FileContents.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

std::optional<std::string> ReadFileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    in.seekg(0, std::ios::end);
    if (const std::streamoff size = in.tellg(); size > 0) {
        // One read at the file's size, with no stream buffer copied in between.
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    } else {
        in.clear();
        in.seekg(0, std::ios::beg);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    return text;
}

}  // namespace Engine
