/*
 * Reads and replaces whole files, handing failures back as words in `why` that the caller can
 * show. A write first resolves links to the real file, then fills and syncs a new file beside it
 * and renames that over the target, so readers see either the old bytes or the new, and a failed
 * write leaves the old file as it was. A read opens first and checks the kind of file on the open
 * descriptor, so the file checked is the one read.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace df {

namespace {

std::string Error(int error) { return std::strerror(error); }

// The file `path` names (through a link), or "" with `why` when it is no regular file. A missing
// path names itself.
std::string Resolve(const std::string& path, std::string& why) {
    struct stat st {};
    // lstat looks at the link itself, so a link to nothing is not mistaken for a missing path,
    // which is fine to create.
    if (lstat(path.c_str(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT) return path;
        why = Error(e);
        return "";
    }
    std::string file = path, subject = "it";
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        char* real = realpath(path.c_str(), nullptr);
        if (!real) {
            const int e = errno;
            why = e == ENOENT ? "it is a link to " + target + ", which does not exist"
                  : e == ELOOP ? std::string("it is a loop of links")
                               : "cannot follow its link to " + target + ": " + Error(e);
            return "";
        }
        file = real;
        std::free(real);
        // Refills `st`, which so far described the link, so that the check below judges its
        // target.
        if (stat(file.c_str(), &st) != 0) {
            why = "cannot follow its link to " + file + ": " + Error(errno);
            return "";
        }
        subject = "it is a link to " + file + ", which";
    }
    if (!S_ISREG(st.st_mode)) {
        why = subject + " is " + KindOfFile(st.st_mode) + ", not a regular file";
        return "";
    }
    return file;
}

// Writes all of `bytes` to `fd` and makes them durable.
bool WriteAll(int fd, std::string_view bytes, int& error) {
    // write() may take only part: if 4 of 10 bytes go through, the next round offers the other 6.
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so the disk counts as full.
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        at += static_cast<size_t>(n);
    }
    // EINVAL means the descriptor cannot be synced at all, which is let pass.
    if (fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace

const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something other than a file";
}

// Empty for a regular file and also for a missing path.
std::string WhyNotAFile(const std::string& path) {
    std::string why;
    Resolve(path, why);
    return why;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why) {
    const std::string file = Resolve(path, why);
    if (file.empty()) return false;
    struct stat old {};
    const bool replacing = stat(file.c_str(), &old) == 0;
    // Beside it, so that the rename stays on one disk; the umask applies as to any new file.
    std::string part;
    int fd = -1;
    // O_EXCL refuses a name already there, so another writer's or a leftover part file is not
    // overwritten. For process 812 the endings run .part-812, .part-812-1 and on to .part-812-100,
    // then it gives up.
    for (int n = 0; fd < 0; ++n) {
        part = file + ".part-" + std::to_string(getpid()) + (n ? "-" + std::to_string(n) : "");
        fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno != EEXIST || n >= 100)) {
            why = Error(errno);
            return false;
        }
    }
    int error = 0;
    bool written = WriteAll(fd, bytes, error);
    // Unlike open(), fchmod ignores the umask: an old 0600 stays 0600. The mask drops the file
    // type bits.
    if (written && replacing) fchmod(fd, old.st_mode & 07777);  // the file keeps its modes
    // Closed even after a failed write, but its error counts only when there was none before. Some
    // file systems report a lost write only here, so it must come before the rename.
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(part.c_str(), file.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(part.c_str());
        why = Error(error);
    }
    return written;
}

std::FILE* OpenRegularFile(const std::string& path, std::string& why) {
    // Without waiting: a FIFO put there is refused, never waited on for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = Error(errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = std::string("it is ") + KindOfFile(st.st_mode) + ", not a regular file";
        close(fd);
        return nullptr;
    }
    // Reads should block as usual from here on. F_SETFL sets the flags as a whole, hence the fetch
    // first.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose() ends both; on failure it is still
    // ours to close.
    if (!file) {
        why = Error(errno);
        close(fd);
    }
    return file;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    bytes.clear();
    std::FILE* file = OpenRegularFile(path, why);
    if (!file) return false;
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    // fread returns 0 at the end and on error alike; only ferror tells them apart. After an error
    // `bytes` keeps what was read so far.
    const bool whole = !std::ferror(file);
    if (!whole) why = Error(errno);
    std::fclose(file);
    return whole;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::string why;
    return ReadWholeFile(path, bytes, why);
}

}  // namespace df
