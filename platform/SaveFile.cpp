#include "platform/SaveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace df {

namespace {

// The files SQLite keeps beside a database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Error(int error) { return std::strerror(error); }

// The files this process has claimed, shared by its saves.
struct Claim {
    dev_t device;
    ino_t inode;
    int fd;
    bool writable;
    int users;
};

std::mutex& ClaimsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Claim>& Claims() {
    static std::vector<Claim> claims;
    return claims;
}

Claim* Find(dev_t device, ino_t inode) {
    for (Claim& claim : Claims())
        if (claim.device == device && claim.inode == inode) return &claim;
    return nullptr;
}

}  // namespace

std::string SaveFile::WhyNotAnOutput(const std::string& save, const std::string& path) {
    if (Covers(save, path)) return "it is the save " + save + " (or one of its files), which is never written over";
    return WhyNotAFile(path);
}

bool SaveFile::Covers(const std::string& save, const std::string& path) {
    if (save.empty() || save == ":memory:" || path.empty()) return false;
    std::error_code ec;
    // Names compared as the file system would reach them: links and ".." followed.
    auto name = [&ec](const std::string& p) { return fs::weakly_canonical(fs::absolute(p, ec), ec).string(); };
    const std::string file = name(save), target = name(path);
    struct stat written {};
    const bool exists = stat(path.c_str(), &written) == 0;
    auto same = [&](const std::string& part) {
        struct stat st {};
        return target == part || (exists && stat(part.c_str(), &st) == 0 && st.st_dev == written.st_dev &&
                                  st.st_ino == written.st_ino);
    };
    if (same(file)) return true;
    for (const char* suffix : kCompanions)
        if (same(file + suffix)) return true;
    return false;
}

SaveFile::SaveFile(const std::string& path) {
    if (Resolve(path)) Claim();
}

SaveFile::~SaveFile() { Release(); }

void SaveFile::Fail(State state, std::string why, int error) {
    state_ = state;
    why_ = std::move(why);
    error_ = error;
}

// Finds the file the path names, refusing anything that is no regular file; opens nothing.
bool SaveFile::Resolve(const std::string& path) {
    file_ = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        const int e = errno;
        // A missing folder on the way is made with the file, or says why it cannot be.
        if (e != ENOENT && e != ENOTDIR) {
            Fail(State::Unreachable, Error(e), e);
            return false;
        }
        missing_ = true;
        return true;
    }
    missing_ = false;
    std::string subject = "it";
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::string target = fs::read_symlink(path, ec).string();
        char* real = realpath(path.c_str(), nullptr);
        if (!real) {
            const int e = errno;
            if (e == ENOENT)
                Fail(State::Refused, "it is a link to " + target + ", which does not exist", 0);
            else if (e == ELOOP)
                Fail(State::Refused, "it is a loop of links", 0);
            else
                Fail(State::Unreachable, "cannot follow its link to " + target + ": " + Error(e), e);
            return false;
        }
        file_ = real;
        std::free(real);
        if (stat(file_.c_str(), &st) != 0) {
            Fail(State::Unreachable, "cannot follow its link to " + file_ + ": " + Error(errno), errno);
            return false;
        }
        subject = "it is a link to " + file_ + ", which";
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(State::Refused, subject + " is " + KindOfFile(st.st_mode) + ", not a regular file", 0);
        return false;
    }
    // SQLite would open these too (a FIFO there would hang it) and moving the save aside moves
    // them.
    for (const char* suffix : kCompanions) {
        const std::string companion = file_ + suffix;
        struct stat beside {};
        if (lstat(companion.c_str(), &beside) != 0) continue;
        if (stat(companion.c_str(), &beside) != 0) {
            Fail(State::Refused, "its companion " + companion + " is a link to nothing", 0);
            return false;
        }
        if (!S_ISREG(beside.st_mode)) {
            Fail(State::Refused,
                 "its companion " + companion + " is " + KindOfFile(beside.st_mode) + ", not a regular file", 0);
            return false;
        }
    }
    return true;
}

void SaveFile::Claim() {
    if (missing_) {
        const fs::path parent = fs::path(file_).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) {
            Fail(State::Unreachable, "cannot create folder " + parent.string() + ": " + ec.message(), ec.value());
            return;
        }
    }
    std::lock_guard<std::mutex> lock(ClaimsMutex());
    // Looked up by name first: opening the file again and closing it would drop the locks of
    // this process's connections to it.
    struct stat st {};
    if (!missing_ && stat(file_.c_str(), &st) == 0) {
        if (auto* shared = Find(st.st_dev, st.st_ino)) {
            ++shared->users;
            fd_ = shared->fd;
            device_ = shared->device;
            inode_ = shared->inode;
            writable_ = shared->writable;
            if (!writable_) why_ = "the file is not writable";
            state_ = State::Claimed;
            return;
        }
    }

    // Never blocks (a FIFO put there since), never follows a link put there since.
    const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(file_.c_str(), O_RDWR | O_CREAT | common, 0644);
    writable_ = fd >= 0;
    if (fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EROFS || e == EPERM) fd = open(file_.c_str(), O_RDONLY | common);
        if (fd < 0) {
            const fs::path parent = fs::path(file_).parent_path();
            const std::string folder = parent.empty() ? std::string(".") : parent.string();
            Fail(State::Unreachable,
                 missing_ ? "folder " + folder + " is not writable (" + Error(e) + ")" : Error(e), e);
            return;
        }
        why_ = "the file is not writable (" + Error(e) + ")";
        error_ = e;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        close(fd);
        Fail(State::Refused, std::string("it is ") + KindOfFile(mode) + ", not a regular file", 0);
        return;
    }
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        state_ = State::InUse;
        why_ = "another running Drakefeast is using it";
        error_ = 0;
        return;
    }
    // A file system that keeps no such locks lets every game save, as if alone.
    Claims().push_back({device_, inode_, fd, writable_, 1});
    state_ = State::Claimed;
}

void SaveFile::Release() {
    if (fd_ < 0) return;
    if (state_ == State::Claimed) {
        std::lock_guard<std::mutex> lock(ClaimsMutex());
        auto& claims = Claims();
        for (auto it = claims.begin(); it != claims.end(); ++it) {
            if (it->device != device_ || it->inode != inode_) continue;
            if (--it->users == 0) {
                close(it->fd);
                claims.erase(it);
            }
            break;
        }
    } else {
        close(fd_);
    }
    fd_ = -1;
}

std::string SaveFile::Header(size_t count) const {
    std::string bytes(count, '\0');
    const ssize_t n = fd_ < 0 ? 0 : pread(fd_, bytes.data(), count, 0);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

void SaveFile::Reclaim() {
    Release();
    state_ = State::Unreachable;
    why_.clear();
    error_ = 0;
    writable_ = false;
    // The file itself, not the path: a link to the moved file gets the new one.
    const std::string file = file_;
    if (Resolve(file)) Claim();
}

}  // namespace df
