#pragma once
// Timed routines: C++20 coroutines launched on an object.
//
//   Routine GameManager_Script::DestravaTempo() {
//       co_await Wait(0.3f);
//       travaPontos = false;
//   }
//   StartRoutine(DestravaTempo());
//
// The first step runs at once inside StartRoutine; each `co_await Wait(s)` resumes between frames,
// in the first frame whose game time has reached the wait's start plus s. A routine ends when its
// object is deactivated or removed; routines of objects kept across loads survive loads.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/Coroutine.h"

namespace df {

class Engine;

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        double resumeAt = 0;
        uint64_t waitPass = 0;  // a wait never ends in the routine pass it began in

        Routine get_return_object() {
            return Routine(coroutine_handle<promise_type>::from_promise(*this));
        }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        // Frames come from a small free list, so routines started during play do not reach
        // the general heap once the list has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (handle_) handle_.destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { if (handle_) handle_.destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Wait this many seconds of game time.
struct Wait {
    constexpr Wait(float s) : seconds(s) {}  // written out for clang 14, which lacks Wait(x) of aggregates
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace df
