#pragma once

// The standard coroutine support, or the older experimental header of standard libraries that predate
// <coroutine> (the browser build's), under the standard names.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

// Handing control straight to an awaiting coroutine compiles to a tail call; WebAssembly without the
// tail-call feature can't make one, so there the awaiting coroutine is resumed by a nested call.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define ORVIK_SYMMETRIC_TRANSFER 0
#else
#define ORVIK_SYMMETRIC_TRANSFER 1
#endif
