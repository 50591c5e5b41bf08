#include "platform/backend/MainLoop.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Backend.h"
#include "platform/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Store.h"
#endif

namespace df {

namespace {

// The start's steps in order, up to the first that fails: its exit code, or 0.
int RunStart(const std::vector<StartStep>& start) {
    for (const StartStep& step : start)
        if (const int code = step()) return code;
    return 0;
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

struct PageLoop {
    Engine* engine = nullptr;
    int64_t frames = 0, run = 0;
    std::vector<StartStep> start;
    size_t step = 0;
};

PageLoop loop;

void PageFrame(void*) {
    // The start's steps and the first frame follow each other at once (a message each, not an
    // animation frame); the frames go at the page's rate from the first one drawn on. The timing is
    // set again after each step: the window's GL context sets its own (SDL's swap interval).
    if (loop.step < loop.start.size()) {
        if (const int code = loop.start[loop.step++]()) {
            emscripten_cancel_main_loop();
            Ended(code);
            return;
        }
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        return;
    }
    // The page calls again at its next animation frame: a paused game only draws, it never waits.
    const bool goOn = loop.engine->RunFrame(false);
    if (loop.run++ == 0) {
        if (!loop.start.empty()) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        EM_ASM(if (Module.drakefeastShown) Module.drakefeastShown(););
    }
    if (goOn && (loop.frames <= 0 || loop.run < loop.frames)) return;
    emscripten_cancel_main_loop();
    // A page is not closed by its game: where the desktop game quits, the page starts it again
    // at the title, once the save folder is in the browser's storage.
    EM_ASM(Module.drakefeastRestart(););
}

}  // namespace

// The page's view of the game (app/web/drakefeast-page.js): the dump, as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drakefeast_dump() {
    static std::string text;
    text = loop.engine ? Dump(*loop.engine).dump() : std::string("null");
    return text.c_str();
}

// The phone's back gesture: the page turns the browser's history-back into the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void drakefeast_back() {
    if (loop.engine) loop.engine->backend().PressKey(*loop.engine, KeyCode::Back);
}

// The page's notice to turn the phone sideways covers the game, or has gone again.
extern "C" EMSCRIPTEN_KEEPALIVE void drakefeast_covered(int covered) {
    if (loop.engine) loop.engine->backend().SetCovered(*loop.engine, covered != 0);
}

// What the browser's storage, which keeps the save for the page, says of it (Store::Keeper).
extern "C" EMSCRIPTEN_KEEPALIVE void drakefeast_storage(int what) {
    if (loop.engine && what >= 0 && what <= static_cast<int>(Store::Keeper::Failing))
        loop.engine->store().KeeperSays(static_cast<Store::Keeper>(what));
}

int RunMainLoop(Engine& engine, int64_t frames, std::vector<StartStep> start) {
    // Without a page (the command-line game under node) nothing waits on one to draw.
    if (!EM_ASM_INT(return typeof document != 'undefined';)) {
        if (const int code = RunStart(start)) return code;
        start.clear();
    }
    if (start.empty() && !engine.backend().windowed()) return engine.Run(frames);
    loop = {&engine, frames, 0, std::move(start), 0};
    // Every write the store made goes on to the browser's storage.
    engine.store().saved = [] { EM_ASM(Module.drakefeastSaved();); };
    // The page tells the store now what its storage said before the game was there to hear.
    EM_ASM(Module.drakefeastListening(););
    // A phone's browser buzzes; one without a vibrator (or a desktop's) has no navigator.vibrate.
    engine.vibrates = [](int milliseconds) {
        EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, milliseconds);
    };
    // At the page's own frame rate; simulating an endless loop keeps this call from ever
    // returning, but not the stack under it: emscripten unwinds it (each try block on the way
    // gives its frame back), so the engine and what the loop reaches must not live there.
    emscripten_set_main_loop_arg(PageFrame, &loop, 0, 1);
    return 0;
}

int Ended(int code) {
    EM_ASM({ if (Module.drakefeastEnded) Module.drakefeastEnded($0); }, code);
    return code;
}

int EndProcess(std::unique_ptr<Engine> engine, int code) {
    engine.reset();
    return code;
}
#else
int RunMainLoop(Engine& engine, int64_t frames, std::vector<StartStep> start) {
    if (const int code = RunStart(start)) return code;
    return engine.Run(frames);
}
int Ended(int code) { return code; }

int EndProcess(std::unique_ptr<Engine> engine, int code) {
    engine->EndWithProcess();
    engine.reset();
    std::fflush(nullptr);
    std::_Exit(Ended(code));
}
#endif

}  // namespace df
