#pragma once
// Reading and writing a file whole, every step checked: a short write (a full disk) or a failed
// close is reported, never taken for a written file; a read that fails midway is no file read.
#include <string>
#include <string_view>

namespace df {

// Writes `bytes` to `path`, created or emptied first; false with `why` (the system's reason) when
// any of it did not reach the file. The path is written in place, never replaced: it may name a
// link or a device.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why);

// Reads all of `path` into `bytes`; false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace df
