#pragma once

#include <string_view>

namespace Engine {

/// Receives programmer-error reports; the default handler prints the report and aborts.
/// Tests install a handler that throws so that a broken contract fails one test, not the run.
using AssertHandler = void (*)(std::string_view expression, std::string_view message, const char* file, int line);

/// Replaces the handler and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed assertion through the current handler.
void AssertFailed(std::string_view expression, std::string_view message, const char* file, int line);

}  // namespace Engine

/// Checks a programmer contract; routes failures to the replaceable handler.
#define ENGINE_ASSERT(condition, message)                                         \
    do {                                                                          \
        if (!(condition)) ::Engine::AssertFailed(#condition, (message), __FILE__, __LINE__); \
    } while (false)
