#include "platform/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Engine.h"

namespace df {

namespace {
// Free lists of routine frames by size, rounded up to 64 bytes.
constexpr std::size_t kGrain = 64, kClasses = 32;
// Never destroyed: routines may end during exit, and the frames in the lists stay reachable
// (a leak checker would otherwise report them once the lists were gone).
std::vector<void*>& FreeList(std::size_t size) {
    static auto* const lists = new std::vector<void*>[kClasses];
    return lists[(size + kGrain - 1) / kGrain];
}
// Frames of a size are made a batch at a time, and the list keeps room for every frame of its
// size: once play has made as many routines at once as it will, new ones allocate nothing.
constexpr std::size_t kBatch = 16;
std::size_t made[kClasses] = {};  // frames made so far, by size class
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    if (sizeClass < kClasses) {
        auto& list = FreeList(size);
        if (list.empty()) {
            made[sizeClass] += kBatch;
            list.reserve(made[sizeClass]);
            for (std::size_t i = 0; i < kBatch; ++i) list.push_back(::operator new(sizeClass * kGrain));
        }
        void* frame = list.back();
        list.pop_back();
        return frame;
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if ((size + kGrain - 1) / kGrain < kClasses) {
        auto& list = FreeList(size);
        try {
            list.push_back(frame);
            return;
        } catch (...) {
        }
    }
    ::operator delete(frame);
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.engine->time() + seconds;
    p.waitPass = p.engine->routinePass();
}

}  // namespace df
