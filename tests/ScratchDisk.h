#pragma once
// A small tmpfs of a test's own, for saves on a full or a read-only disk. Mounting takes root (or
// CAP_SYS_ADMIN); without it mounted() is false and why() says so, for the test to skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace df {

class ScratchDisk {
public:
    // `size` as tmpfs takes it: "256k".
    explicit ScratchDisk(const std::string& size) {
        std::string folder = testing::TempDir() + "drakefeast-disk-XXXXXX";
        if (!mkdtemp(folder.data())) {
            why_ = std::string("no folder to mount on: ") + std::strerror(errno);
            return;
        }
        path_ = folder;
        const std::string options = "size=" + size + ",mode=0755";
        if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            why_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "): run as root to test this";
        else
            mounted_ = true;
    }
    ~ScratchDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) rmdir(path_.c_str());
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::string operator/(const std::string& file) const { return path_ + "/" + file; }

    // Takes every byte left with one file; returns its path.
    std::string Fill() const {
        const std::string filler = *this / "filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        static const char block[4096] = {};
        for (size_t size = sizeof block; size > 0; size /= 2)
            while (fd >= 0 && write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        if (fd >= 0) close(fd);
        return filler;
    }

    // Remounts read-only (no file on it may be open for writing), or says why not.
    bool MakeReadOnly(std::string& why) const { return Remount(MS_RDONLY, why); }
    bool MakeWritable(std::string& why) const { return Remount(0, why); }

private:
    bool Remount(unsigned long flags, std::string& why) const {
        if (mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, nullptr) == 0) return true;
        why = std::string("cannot remount ") + path_ + ": " + std::strerror(errno);
        return false;
    }

    std::string path_, why_;
    bool mounted_ = false;
};

}  // namespace df
