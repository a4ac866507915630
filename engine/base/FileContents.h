#pragma once

#include <optional>
#include <string>

namespace Engine {

/// The whole of the file at `path`, read in one go at its size (a source without a size, such as a
/// pipe, is read as a stream); nullopt when it can't be opened. A read cut short gives what was read.
std::optional<std::string> ReadFileContents(const std::string& path);

}  // namespace Engine
