#include "engine/render/software/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Task {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> remaining{0};
};

class Pool {
  public:
    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned workers = std::min(cores, 8u) - 1;
        for (unsigned i = 0; i < workers; ++i)
            threads_.emplace_back([this] { workerLoop(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
    }

    int workers() const { return static_cast<int>(threads_.size()); }

    // One task is reused from run to run (a frame allocates nothing): a run returns only
    // once every piece is done and no worker holds the task any more, so the next run can
    // set it up afresh.
    void run(int count, const std::function<void(int)>& job) {
        std::lock_guard<std::mutex> serial(runMutex_);
        Task& task = task_;
        task.job = &job;
        task.count = count;
        task.next = 0;
        task.remaining = count;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = &task;
            ++generation_;
        }
        wake_.notify_all();
        work(task);
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return task.remaining.load() == 0 && holders_ == 0; });
        current_ = nullptr;
    }

  private:
    // Pieces are taken one by one; a worker that arrives late finds none left and never
    // touches the job again.
    void work(Task& task) {
        for (;;) {
            const int i = task.next.fetch_add(1);
            if (i >= task.count) return;
            (*task.job)(i);
            if (task.remaining.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_all();
            }
        }
    }

    void workerLoop() {
        uint64_t seen = 0;
        for (;;) {
            Task* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
                task = current_;
                if (task) ++holders_;
            }
            if (!task) continue;
            work(*task);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--holders_ == 0) finished_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_, runMutex_;
    std::condition_variable wake_, finished_;
    Task task_;
    Task* current_ = nullptr;  // the task of the run under way (null between runs)
    int holders_ = 0;          // workers that took current_ and have not let go of it
    uint64_t generation_ = 0;
    bool quit_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void parallelFor(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (count == 1 || pool().workers() == 0) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    pool().run(count, job);
}

int parallelWorkerCount() {
    return pool().workers();
}

}  // namespace engine
