#include "platform/backend/MainLoop.h"

#include "platform/Backend.h"
#include "platform/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace df {

#ifdef __EMSCRIPTEN__
namespace {

struct PageLoop {
    Engine* engine = nullptr;
    int64_t frames = 0, run = 0;
};

void PageFrame(void* arg) {
    auto& loop = *static_cast<PageLoop*>(arg);
    // The page calls again at its next animation frame: a paused game only draws, it never waits.
    const bool goOn = loop.engine->RunFrame(false);
    if (goOn && (loop.frames <= 0 || ++loop.run < loop.frames)) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(0);
}

}  // namespace

int RunMainLoop(Engine& engine, int64_t frames) {
    // Without a window (the command-line game under node) nothing waits on a page to draw.
    if (!engine.backend().windowed()) return engine.Run(frames);
    static PageLoop loop;
    loop = {&engine, frames, 0};
    // At the page's own frame rate; simulating an endless loop keeps this call, and the stack
    // below it, from ever returning.
    emscripten_set_main_loop_arg(PageFrame, &loop, 0, 1);
    return 0;
}
#else
int RunMainLoop(Engine& engine, int64_t frames) { return engine.Run(frames); }
#endif

}  // namespace df
