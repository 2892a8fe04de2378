#include "engine/base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

/// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool readWholeFileInto(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                       std::string* error, ReadFailure* failure) {
    bytes.clear();
    auto fail = [&](ReadFailure why, std::string text) {
        bytes.clear();
        if (failure) *failure = why;
        setError(error, std::move(text));
        return false;
    };
    if (failure) *failure = ReadFailure::None;
    // Non-blocking, so a FIFO without a writer cannot hold the open for ever; the check
    // below then refuses anything that is not a regular file before a byte is read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(ReadFailure::Missing, "not found");
        return fail(ReadFailure::Unreadable, errnoText("cannot open"));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(ReadFailure::Unreadable, errnoText("stat"));
    if (!S_ISREG(st.st_mode)) return fail(ReadFailure::Unreadable, "not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadFailure::Unreadable, errnoText("read"));
        }
        if (n == 0) break;
        // The file may grow while we read it; the limit holds for what we keep.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            return fail(ReadFailure::TooLarge,
                        "larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, size_t maxBytes,
                                                  std::string* error, ReadFailure* failure) {
    std::vector<uint8_t> bytes;
    if (!readWholeFileInto(path, maxBytes, bytes, error, failure)) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> readWholeStream(const std::string& path, size_t maxBytes,
                                                    std::string* error) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        setError(error, errnoText("cannot open"));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
        setError(error, "a folder, not a file");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, errnoText("read"));
            return std::nullopt;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            setError(error, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::string temporaryPathFor(const std::string& path) {
    return temporaryPathFor(path, static_cast<long>(::getpid()));
}

std::string temporaryPathFor(const std::string& path, long pid) {
    return path + ".tmp." + std::to_string(pid);
}

std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string* error) {
    const std::string tmp = temporaryPathFor(path);
    {
        // The name is this process's own, so whatever is there is a leftover of a dead
        // process with the same id; it is removed and the file made afresh, never followed
        // (a link planted there cannot point the write at another file).
        struct stat st {};
        if (::lstat(tmp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(tmp.c_str());
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            setError(error, errnoText(("cannot create " + tmp).c_str()));
            return false;
        }
        // The data must be on disk before the rename makes it the file; otherwise a power cut
        // could leave the new name pointing at an empty or partial file.
        bool ok = writeAll(fd.get(), bytes.data(), bytes.size());
        std::string why = ok ? "" : errnoText("write");
        if (ok && ::fsync(fd.get()) != 0) {
            ok = false;
            why = errnoText("fsync");
        }
        if (!fd.close() && ok) {
            ok = false;
            why = errnoText("close");
        }
        if (!ok) {
            ::unlink(tmp.c_str());
            setError(error, why);
            return false;
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        setError(error, errnoText("rename"));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it so the new name survives a power cut.
    Fd dir(::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        setError(error, errnoText("cannot open folder"));
        return false;
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        // Some file systems cannot sync a folder (EINVAL); the rename is as durable as they get.
        setError(error, errnoText("fsync folder"));
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view text, std::string* error) {
    return writeFileAtomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        error);
}

bool makeFolders(const std::string& folder, std::string* error) {
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        setError(error, folder + " exists and is not a folder");
        return false;
    }
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        std::string part = folder.substr(0, pos);
        if (part.empty() || part == "/") continue;
        if (::mkdir(part.c_str(), 0755) == 0) {
            // A new folder is itself an entry of its parent; sync that so a first write into it
            // is not lost with the folder on a power cut.
            Fd parent(::open(parentFolder(part).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (parent.get() >= 0) ::fsync(parent.get());
        } else if (errno != EEXIST) {
            setError(error, errnoText(("cannot create " + part).c_str()));
            return false;
        }
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        setError(error, folder + " is not a folder");
        return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
