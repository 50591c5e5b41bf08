#pragma once
// The C++20 coroutine library, under names of the engine's own: the standard <coroutine> where
// the library has it, else the Coroutines TS header of libc++ 13 (the web build's), which clang
// 14 still drives. Include this instead of <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>

namespace df {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace df
#else
#include <experimental/coroutine>

// Clang 14 finds std::experimental::coroutine_traits at every coroutine body and says it will
// be gone in clang 15; with this library there is nothing else to use, so only that is quiet.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif

namespace df {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace df
#endif
