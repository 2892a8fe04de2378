// A claim on a folder by this process: among running processes, one holds a folder at a time.
//
// The claim is an advisory lock (flock) on the folder itself, so no file is added to it and a
// process that dies, even by kill -9, lets go at once. Inside one process every claim on the
// same folder shares one lock: several stores of one process (tests do this) all hold it.
// The lock's descriptor is closed on exec, so a program the game starts does not keep it.
//
//   FolderLock lock(folder);
//   if (lock.state() == FolderLock::State::HeldElsewhere) ... another process owns it
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State {
        Held,           ///< this process holds the folder
        HeldElsewhere,  ///< another running process holds it
        Missing,        ///< the folder does not exist (yet)
        Unsupported,    ///< the file system cannot lock; nobody is kept out
    };

    /// Tries once, without waiting.
    explicit FolderLock(const std::string& folder);
    /// Lets go (the lock itself when this was the process's last claim on the folder).
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    /// True when this process may write in the folder (Held or Unsupported).
    bool mayWrite() const { return state_ == State::Held || state_ == State::Unsupported; }

  private:
    State state_ = State::Missing;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

}  // namespace engine
