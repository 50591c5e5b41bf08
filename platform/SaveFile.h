#pragma once
// What a save path names, and one running game's claim on that file.
//
// Only a regular file, or a missing one (then made, with its folders), is ever a save. A folder,
// device, FIFO or socket is refused without being opened, and so is a link to one of those or a
// link to nothing; a link to a regular file is followed, and the file it names is the save (its
// SQLite companions lie beside that file). A companion (-wal, -shm, -journal) that is there but
// no regular file gets the save refused too.
//
// The claim is an advisory lock (flock) on the file, held while the game runs, so that a second
// running game finds the save in use. The kernel drops it however the game ends. Saves of one
// process share one claim per file. Its descriptor stays open till the last of them lets go:
// closing any descriptor of a file drops the process's SQLite locks on it, so a SaveFile must
// outlive every SQLite connection its process has to the file.
#include <string>
#include <sys/types.h>

namespace df {

class SaveFile {
public:
    enum class State {
        Claimed,      // ours, made if it was missing
        InUse,        // another running game holds it; it may still be read
        Refused,      // not a regular file: nothing was opened, made or changed
        Unreachable,  // cannot be made or opened
    };

    // Whether writing `path` would write the save at `save` or one of its companions: the same
    // file under any name or link, or the name it would have. ":memory:" has none.
    static bool Covers(const std::string& save, const std::string& path);
    // Why the game may not write `path` by name: it is the save at `save` (or a companion), or no
    // regular file; empty when it may.
    static std::string WhyNotAnOutput(const std::string& save, const std::string& path);

    explicit SaveFile(const std::string& path);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    State state() const { return state_; }
    // The file to open: the path itself, or the file its link names.
    const std::string& file() const { return file_; }
    // Why it is refused or unreachable, or (claimed, not writable) why it cannot be written:
    // "it is a FIFO", "folder /x is not writable (Permission denied)".
    const std::string& why() const { return why_; }
    // The errno behind an unreachable or unwritable file (0 when refused).
    int error() const { return error_; }
    bool writable() const { return writable_; }

    // Up to `count` bytes from the file's start, read through the claim's own descriptor.
    std::string Header(size_t count) const;
    // Lets go of the file and claims a new one in its place (after it was moved aside).
    void Reclaim();

private:
    bool Resolve(const std::string& path);
    void Claim();
    void Release();
    void Fail(State state, std::string why, int error);

    std::string file_, why_;
    State state_ = State::Unreachable;
    int error_ = 0;
    bool writable_ = false, missing_ = false;
    int fd_ = -1;  // held in the shared list while claimed; our own while in use
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace df
