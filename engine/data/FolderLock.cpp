#include "engine/data/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

namespace engine {
namespace {

struct Claim {
    int fd = -1;
    int holders = 0;
};

using FolderId = std::pair<unsigned long long, unsigned long long>;

/// The folders this process holds, by device and inode (so two spellings of one folder are
/// one claim). The game's thread is the only one that claims folders. Never destroyed: the
/// process-wide store lets go of its claim while statics are torn down at exit.
std::map<FolderId, Claim>& claims() {
    static auto* held = new std::map<FolderId, Claim>;
    return *held;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // Missing
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        state_ = State::Unsupported;
        return;
    }
    const FolderId id{st.st_dev, st.st_ino};
    auto& held = claims();
    if (auto it = held.find(id); it != held.end()) {
        ::close(fd);
        ++it->second.holders;
        device_ = id.first;
        inode_ = id.second;
        state_ = State::Held;
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        state_ = busy ? State::HeldElsewhere : State::Unsupported;
        return;
    }
    held[id] = Claim{fd, 1};
    device_ = id.first;
    inode_ = id.second;
    state_ = State::Held;
}

FolderLock::~FolderLock() {
    if (state_ != State::Held) return;
    auto& held = claims();
    auto it = held.find({device_, inode_});
    if (it == held.end() || --it->second.holders > 0) return;
    ::close(it->second.fd);  // closing the last descriptor lets go of the lock
    held.erase(it);
}

}  // namespace engine
