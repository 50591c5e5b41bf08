#pragma once
// Writing a file whole, every step checked: a short write (a full disk) or a failed close is
// reported, never taken for a written file.
#include <string>
#include <string_view>

namespace df {

// Writes `bytes` to `path`, created or emptied first; false with `why` (the system's reason) when
// any of it did not reach the file. The path is written in place, never replaced: it may name a
// link or a device.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why);

}  // namespace df
