#include "platform/backend/FileFetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace df {

#ifdef __EMSCRIPTEN__
namespace {

struct Request {
    std::string url, file;
    FileFetch::Done done;
};

void Fetched(unsigned, void* arg, const char*) {
    std::unique_ptr<Request> request(static_cast<Request*>(arg));
    request->done(true, 200);
}

void NotFetched(unsigned, void* arg, int status) {
    std::unique_ptr<Request> request(static_cast<Request*>(arg));
    request->done(false, status);
}

// Started on a timer, not in the frame that asked: the title's track is asked for in the first
// frame, and nothing more is downloaded before that frame is shown.
void Start(void* arg) {
    auto* request = static_cast<Request*>(arg);
    emscripten_async_wget2(request->url.c_str(), request->file.c_str(), "GET", "", request, Fetched, NotFetched,
                           nullptr);
}

// emscripten's request writes the answer into the file system (making its folders) before it
// calls back.
class PageFetch : public FileFetch {
public:
    void Fetch(const std::string& url, const std::string& file, Done done) override {
        emscripten_async_call(Start, new Request{url, file, std::move(done)}, 0);
    }
};

}  // namespace

std::unique_ptr<FileFetch> MakeFileFetch() {
    // The command-line game under node reads the real file system, where every file is.
    if (!EM_ASM_INT({ return typeof XMLHttpRequest !== 'undefined'; })) return nullptr;
    return std::make_unique<PageFetch>();
}
#else
std::unique_ptr<FileFetch> MakeFileFetch() { return nullptr; }
#endif

}  // namespace df
