#pragma once
// Reading and writing a file whole, every step checked: a short write (a full disk) or a failed
// close is reported, never taken for a written file; a read that fails midway is no file read.
//
// Only a regular file (or a link to one) is read or written, as only one is ever a save: a FIFO,
// device, socket or folder is refused without being opened for its data, so nothing hangs on a
// FIFO nor reads a device without end. A write never touches the file of that name until the new
// bytes are whole: they go to a file beside it, which then takes its place.
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace df {

// "a FIFO", "a folder", ... for a file of this mode that is no regular file.
const char* KindOfFile(mode_t mode);

// Why `path` may not be read or written as a file: "" when it is a regular file, a link to one or
// missing; else "it is a FIFO, not a regular file", "it is a link to /x, which does not exist".
std::string WhyNotAFile(const std::string& path);

// Writes `bytes` to `path` (through a link, to the file it names); false with `why` when the path
// is no regular file or any of it did not reach the disk, and then the file of that name, if there
// was one, is as it was and nothing is left beside it.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why);

// Opens a regular file for reading; null with `why` when it cannot be, or is no regular file.
std::FILE* OpenRegularFile(const std::string& path, std::string& why);

// Reads all of `path` into `bytes`; false (with `why`) when it cannot be opened, is no regular
// file, or cannot be read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& why);
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace df
