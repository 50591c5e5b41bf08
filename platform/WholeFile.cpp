/*
 * Moves whole files between disk and memory through C stdio, opened in binary mode so that bytes
 * pass unchanged on platforms that translate line ends.
 */
#include "platform/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace df {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    // Buffered bytes meet the disk at the flush or the close: either can be the one that fails.
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = errno;
    // The close runs whatever happened before it; its error is taken only when the write had
    // succeeded, so why keeps the first cause.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) why = error ? std::strerror(error) : "the write was cut short";
    return written;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    // fread also returns 0 on an error, so ferror is what tells a failed read from the end of the
    // file.
    const bool whole = !std::ferror(file);
    std::fclose(file);
    return whole;
}

}  // namespace df
