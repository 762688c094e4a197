#pragma once
// The one place that names the coroutine header, so a library that still ships it under
// <experimental/coroutine> needs a change here only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace nh::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace nh::coro
#else
#include <experimental/coroutine>
namespace nh::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace nh::coro
#endif
