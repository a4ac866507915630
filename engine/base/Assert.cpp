/*
 * Routes failed assertions through one process-wide function pointer, which starts at the aborting
 * default.
 */
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {
namespace {

void DefaultHandler(std::string_view expression, std::string_view message, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %.*s (%.*s)\n", file, line, static_cast<int>(expression.size()),
                 expression.data(), static_cast<int>(message.size()), message.data());
    std::abort();
}

AssertHandler g_handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler)
{
    AssertHandler previous = g_handler;
    // A null handler restores the default, so g_handler can be called without a check.
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

void AssertFailed(std::string_view expression, std::string_view message, const char* file, int line)
{
    // If the handler returns, execution continues after the failed assertion.
    g_handler(expression, message, file, line);
}

}  // namespace Engine
