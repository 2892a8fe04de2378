#include "engine/data/KeyValueStore.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/FolderLock.h"
#include "engine/data/NumberText.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

constexpr const char* kWriteTimer = "store.write";
/// A store file this large is not ours; it is moved aside rather than read.
constexpr size_t kMaxStoreFileBytes = size_t{64} << 20;
constexpr int kMaxAsideCopies = 1000;

std::unique_ptr<KeyValueStore>& slot() {
    // The process-wide store may log while it is destroyed at exit, so the log must outlive
    // it. Statics die in the reverse order of their construction: touching the log first
    // makes its state the older one.
    static const bool logFirst = (Log::removeSink(0), true);
    (void)logFirst;
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegularFileNoFollow(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// The process id in a temporary file's name ("store.txt.tmp.1234" -> 1234), or -1.
long writerOf(std::string_view entry, std::string_view prefix) {
    if (entry.substr(0, prefix.size()) != prefix) return -1;
    std::string_view digits = entry.substr(prefix.size());
    if (digits.empty() || digits.size() > 10) return -1;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool processIsRunning(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<KeyValueStore>(FileUtils::instance().getWritablePath() + kFileName);
    return *s;
}

void KeyValueStore::resetInstance() {
    slot().reset();
}

KeyValueStore& KeyValueStore::openInFolder(const std::string& folder) {
    auto& s = slot();
    s.reset();  // the old store writes out what it holds before the new one reads
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    s = std::make_unique<KeyValueStore>(dir + kFileName);
    return *s;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    load();
}

KeyValueStore::~KeyValueStore() {
    if (Scheduler* s = Scheduler::current()) s->unscheduleAllForTarget(this);
    flushIfDirty();
}

bool KeyValueStore::claimFolder() {
    if (lock_ || readOnly_) return !readOnly_;
    auto lock = std::make_unique<FolderLock>(parentFolder(path_));
    switch (lock->state()) {
        case FolderLock::State::Missing:
            return true;  // nothing to claim yet: the first write makes the folder and claims it
        case FolderLock::State::HeldElsewhere:
            readOnly_ = true;
            logWarning("store",
                       "%s: another running instance of the game owns this folder; playing on "
                       "without saving settings",
                       path_.c_str());
            return false;
        case FolderLock::State::Held:
        case FolderLock::State::Unsupported:
            break;
    }
    lock_ = std::move(lock);
    removeStaleTemporaryFiles();
    return true;
}

void KeyValueStore::removeStaleTemporaryFiles() const {
    // A temporary file is only ever left by a write that did not finish; the real file still
    // holds the state before it. Only the owner cleans up, and only files of processes that
    // are not running (this one's own cannot be mid-write: writes finish before they return).
    const std::string folder = parentFolder(path_);
    const std::string name = path_.substr(path_.find_last_of('/') + 1);
    const std::string prefix = name + ".tmp.";
    const long self = static_cast<long>(::getpid());
    std::vector<std::string> stale;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const long pid = writerOf(e->d_name, prefix);
            if (pid < 0 || (pid != self && processIsRunning(pid))) continue;
            stale.push_back(folder + "/" + e->d_name);
        }
        ::closedir(dir);
    }
    // The single name older versions used; a folder someone made there is left alone.
    if (isRegularFileNoFollow(path_ + ".tmp")) stale.push_back(path_ + ".tmp");
    for (const std::string& tmp : stale) {
        if (isRegularFileNoFollow(tmp) && ::unlink(tmp.c_str()) == 0)
            logInfo("store", "%s: removed an unfinished write", tmp.c_str());
    }
}

void KeyValueStore::load() {
    claimFolder();

    std::string reason;
    ReadFailure failure = ReadFailure::None;
    auto bytes = readWholeFile(path_, kMaxStoreFileBytes, &reason, &failure);
    if (!bytes && failure == ReadFailure::Missing) return;  // first run
    if (bytes) {
        StoreFileResult parsed = decodeStoreFile(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (parsed.ok()) {
            entries_ = std::move(parsed.entries);
            return;
        }
        reason = parsed.error;
    }

    if (readOnly_) {
        // The owner may be about to replace the file; moving it aside is its decision.
        logError("store", "%s: %s; starting empty", path_.c_str(), reason.c_str());
        return;
    }
    std::string aside;
    for (int n = 1; n <= kMaxAsideCopies && aside.empty(); ++n) {
        std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        if (!pathExists(candidate)) aside = candidate;
    }
    if (!aside.empty() && std::rename(path_.c_str(), aside.c_str()) == 0) {
        logError("store", "%s: %s; moved aside to %s, starting empty", path_.c_str(),
                 reason.c_str(), aside.c_str());
    } else {
        logError("store", "%s: %s; could not move it aside, starting empty", path_.c_str(),
                 reason.c_str());
    }
}

const std::string* KeyValueStore::lookup(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return lookup(key) != nullptr;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool fallback) const {
    const std::string* v = lookup(key);
    if (!v) return fallback;
    if (*v == "true") return true;
    if (*v == "false") return false;
    if (auto d = parseReal(*v)) return *d != 0.0;
    return fallback;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int fallback) const {
    const std::string* v = lookup(key);
    if (!v) return fallback;
    std::optional<int64_t> i = parseInteger(*v);
    if (!i) {
        if (auto d = parseReal(*v)) i = realToInt64(*d);
    }
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(*i);
}

float KeyValueStore::getFloatForKey(std::string_view key, float fallback) const {
    const std::string* v = lookup(key);
    if (!v) return fallback;
    auto d = parseReal(*v);
    return d ? clampToFloat(*d) : fallback;
}

double KeyValueStore::getDoubleForKey(std::string_view key, double fallback) const {
    const std::string* v = lookup(key);
    if (!v) return fallback;
    return parseReal(*v).value_or(fallback);
}

std::string KeyValueStore::getStringForKey(std::string_view key, std::string_view fallback) const {
    const std::string* v = lookup(key);
    return v ? *v : std::string(fallback);
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    set(key, value ? "true" : "false", StoreEvent::ValueType::Bool);
}
void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    set(key, std::to_string(value), StoreEvent::ValueType::Integer);
}
void KeyValueStore::setFloatForKey(std::string_view key, float value) {
    set(key, formatFloat(value), StoreEvent::ValueType::Float);
}
void KeyValueStore::setDoubleForKey(std::string_view key, double value) {
    set(key, formatReal(value), StoreEvent::ValueType::Double);
}
void KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    set(key, std::string(value), StoreEvent::ValueType::String);
}

void KeyValueStore::set(std::string_view key, std::string value, StoreEvent::ValueType type) {
    auto it = entries_.find(key);
    bool change = it == entries_.end() || it->second != value;
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::move(value)).first;
    } else if (change) {
        it->second = std::move(value);
    }
    notify({StoreEvent::Kind::Set, type, key, it->second});
    if (change) changed();
}

void KeyValueStore::deleteValueForKey(std::string_view key) {
    auto it = entries_.find(key);
    notify({StoreEvent::Kind::Delete, StoreEvent::ValueType::None, key, {}});
    if (it == entries_.end()) return;
    entries_.erase(it);
    changed();
}

void KeyValueStore::changed() {
    dirty_ = true;
    Scheduler* scheduler = Scheduler::current();
    if (!scheduler) {
        write();
        return;
    }
    if (!scheduler->isScheduled(kWriteTimer, this)) {
        scheduler->schedule([this](float) { flushIfDirty(); }, this, kWriteTimer, 0, 0, 0, false);
    }
}

bool KeyValueStore::flush() {
    bool ok = flushIfDirty();
    notify({StoreEvent::Kind::Flush, StoreEvent::ValueType::None, {}, {}});
    return ok;
}

bool KeyValueStore::flushIfDirty() {
    return !dirty_ || write();
}

bool KeyValueStore::write() {
    if (readOnly_) return false;  // said once, when the store opened
    std::string error;
    if (!makeFolders(parentFolder(path_), &error)) return writeFailed(error);
    if (!claimFolder()) return false;
    const std::string text = encodeStoreFile(entries_);
    if (!writeFileAtomically(path_, text, &error)) return writeFailed(error);
    dirty_ = false;
    lastWriteFailed_ = false;
    lastWriteError_.clear();
    if (writeHook()) writeHook()(path_, text);
    return true;
}

KeyValueStore::WriteHook& KeyValueStore::writeHook() {
    static WriteHook hook;
    return hook;
}

void KeyValueStore::setWriteHook(WriteHook hook) {
    writeHook() = std::move(hook);
}

bool KeyValueStore::writeFailed(const std::string& error) {
    // Every change tries again, so a folder that stays unwritable would repeat the same line
    // for each of them: it is said once, and again only when the reason changes.
    if (!lastWriteFailed_ || error != lastWriteError_)
        logError("store", "%s: cannot write: %s", path_.c_str(), error.c_str());
    lastWriteFailed_ = true;
    lastWriteError_ = error;
    return false;
}

int KeyValueStore::addObserver(std::function<void(const StoreEvent&)> observer) {
    int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void KeyValueStore::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void KeyValueStore::notify(const StoreEvent& e) const {
    for (const auto& [id, observer] : observers_)
        observer(e);
}

}  // namespace engine
