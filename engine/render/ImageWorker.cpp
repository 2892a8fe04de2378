#include "engine/render/ImageWorker.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <deque>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/render/AlphaRows.h"

namespace engine {

void PendingImage::run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Queued) return;
        state_ = State::Running;
    }
    decode();
}

void PendingImage::wait() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Queued) {
        state_ = State::Running;
        lock.unlock();
        decode();
        return;
    }
    finished_.wait(lock, [this] { return state_ == State::Done; });
}

bool PendingImage::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

void PendingImage::decode() {
    ok_ = decodeImageData(bytes_, image_, reason_);
    if (ok_) alphaRows_ = classifyAlphaRows(image_.rgba.data(), image_.width, image_.height);
    std::vector<uint8_t>().swap(bytes_);  // the file is not needed any more
    {
        std::lock_guard lock(mutex_);
        state_ = State::Done;
    }
    finished_.notify_all();
}

namespace {

#if defined(__linux__)
/// How much nicer than the rest of the process the workers are (0 .. 19).
constexpr int kWorkerNice = 5;
#endif

/// A few threads taking jobs in the order they came. A job whose texture is gone is skipped.
class Workers {
  public:
    /// `most` threads at most; `lowered`: below the main thread's priority (see loop()).
    Workers(unsigned most, bool lowered) : lowered_(lowered) {
        // SDL_image sets its decoders up on first use, which is not safe to do from two
        // threads at once: done here, on the thread that queues the first job.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        // SDL shares one description per pixel format among the surfaces that use it and frees
        // it with the last one; holding one of each format the decoders make keeps the workers
        // from making and freeing them over and over.
        for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24})
            SDL_AllocFormat(format);
        // Leave a core to the main thread and the renderer's bands. `most` bounds the rest.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned count = std::clamp(cores - 1, 1u, most);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // No threads in this build: every job is decoded by the thread that first waits for it.
        (void)count;
#else
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] { loop(); });
#endif
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void push(const std::shared_ptr<PendingImage>& job) {
        if (threads_.empty()) return;  // the first wait decodes it
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
    }

  private:
    void loop() {
#if defined(__linux__)
        // Below the main thread: on a busy machine the frame goes first, the decoding after.
        if (lowered_) setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice);
#else
        (void)lowered_;
#endif
        for (;;) {
            std::weak_ptr<PendingImage> next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) break;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            if (std::shared_ptr<PendingImage> job = next.lock()) job->run();
        }
        // What SDL keeps for this thread (the text of its last error) is freed only on
        // request for a thread SDL did not start.
        SDL_TLSCleanup();
    }

    const bool lowered_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<PendingImage>> queue_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

/// A scene opens its pictures in the step that makes it, and they all come due together
/// (Texture::kSettleAfterSteps later, or at its first draw): up to a dozen full-screen ones of
/// about 15 ms each. Four workers left the last of them to the frame that settles them; eight,
/// where there are the cores, are done with them before.
Workers& workers() {
    static Workers pool(8, true);
    return pool;
}

/// One thread at the main thread's own priority, for pictures a frame soon waits for anyway:
/// lowered, a busy machine would keep it from them while the main thread waits.
Workers& urgentWorker() {
    static Workers pool(1, false);
    return pool;
}

}  // namespace

std::shared_ptr<PendingImage> decodeImageInBackground(std::vector<uint8_t> bytes,
                                                      DecodeUrgency urgency) {
    auto job = std::make_shared<PendingImage>(std::move(bytes));
    (urgency == DecodeUrgency::Urgent ? urgentWorker() : workers()).push(job);
    return job;
}

}  // namespace engine
