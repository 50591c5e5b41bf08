// Automation scripts from untrusted bytes, checked only: the input follows a first line `quit`,
// so the whole text is parsed and checked but nothing runs. A bad line must end in a message
// and the bad-script exit code, never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static df::Engine engine{df::EngineOptions{}};
    std::istringstream script("quit\n" + std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, errors;
    const int result = df::ScriptRunner(engine, errors).Run(script, "input.script", out);
    if (result != df::ScriptRunner::kDone && result != df::ScriptRunner::kBadScript) __builtin_trap();
    if (engine.frameCount() != 0) __builtin_trap();  // something ran
    return 0;
}
