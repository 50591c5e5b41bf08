/*
 * A screenshot request only prints a note to stderr and returns false; BeginFrame returns a
 * constant 1/60.
 */
#include <cstdio>

#include "platform/Backend.h"
#include "platform/Input.h"

namespace df {

bool Backend::Screenshot(Engine&, const std::string& path) {
    std::fprintf(stderr, "screenshot %s: this backend draws nothing\n", path.c_str());
    return false;
}

float HeadlessBackend::BeginFrame(Engine&, Pointer&) { return 1.0f / 60; }

}  // namespace df
