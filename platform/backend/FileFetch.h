#pragma once
// Files a browser's page leaves out of its first download (the music, served beside the page) and
// fetches when the game first asks for one. Natively and under node every file is on disk: there
// is no fetch.
#include <functional>
#include <memory>
#include <string>

namespace df {

class FileFetch {
public:
    // Whether the file came; if not, the answer's HTTP status (0: no answer at all, offline).
    using Done = std::function<void(bool fetched, int status)>;
    virtual ~FileFetch() = default;
    // Brings `url` (relative to the page) into the file `file`, then calls `done` once: always
    // later, between frames, never from within this call.
    virtual void Fetch(const std::string& url, const std::string& file, Done done) = 0;
};

// The page's fetch in a browser, else null.
std::unique_ptr<FileFetch> MakeFileFetch();

}  // namespace df
