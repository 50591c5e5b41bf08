// Replay files from untrusted bytes, read as text and as a file as it comes: both must agree, a
// bad file must end in a message naming the file, and a file read well must write out again as a
// file that reads back to the same recording; never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    df::Recording fromText, fromFile;
    std::string textError, fileError;
    const bool read = df::Recording::Read(text, "input.replay", fromText, textError);

    std::FILE* file = fmemopen(const_cast<char*>(text.empty() ? "" : text.data()), text.size(), "rb");
    if (!file) return 0;
    const bool readFile = df::Recording::Read(file, "input.replay", fromFile, fileError);
    std::fclose(file);
    if (read != readFile || textError != fileError) __builtin_trap();  // one reader, two sources
    if (!read) {
        if (textError.rfind("input.replay:", 0) != 0) __builtin_trap();
        return 0;
    }
    if (fromText.frames != fromFile.frames || fromText.dump != fromFile.dump) __builtin_trap();

    df::Recording again;
    std::string error;
    if (!df::Recording::Read(fromText.Text(), "again.replay", again, error)) __builtin_trap();
    if (again.frames != fromText.frames || again.store != fromText.store || again.seed != fromText.seed ||
        again.scene != fromText.scene || again.game != fromText.game)
        __builtin_trap();
    return 0;
}
