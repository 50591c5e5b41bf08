// A save file of untrusted bytes: the store opens it (or moves it aside and starts empty, or
// plays on in memory), then writes, reads and erases settings. Nothing may crash, hang or raise
// a sanitizer report, and the store must work either way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

// Removed at exit with what the inputs left in it.
struct TempFolder {
    fs::path path;
    TempFolder(fs::path p) : path(std::move(p)) {}
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// On a memory file system when there is one: the store syncs every write.
const fs::path& Folder() {
    static const TempFolder folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path dir = base / ("drakefeast-fuzz-save-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }();
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const std::string path = (folder / "save.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    std::cerr.setstate(std::ios::failbit);  // the store's warnings are expected here
    bool saved = false;
    {
        df::Store store(path);
        const auto before = store.All();
        store.Set("coins", 7);
        if (store.Get("coins") != 7 || !store.Has("coins")) __builtin_trap();
        for (const auto& [key, value] : before)
            if (key != "coins" && store.Get(key) != value) __builtin_trap();
        store.EraseAll();
        if (!store.All().empty()) __builtin_trap();
        store.Set("level", 3);
        saved = store.persistent();
    }
    {
        // A store that kept saving left a file that opens cleanly with what it saved.
        df::Store again(path);
        if (saved && (!again.persistent() || !again.warning().empty() || again.Get("level") != 3)) __builtin_trap();
    }
    std::cerr.clear();
    return 0;
}
