// ParallelFor: runs the numbered pieces of one job on a small pool of worker threads.
//
// The software renderer splits a frame into bands of rows and draws them side by side. The
// pool is made on first use (one thread fewer than the machine's cores, at most 7) and lives
// until the process ends; the calling thread works too and parallelFor returns once every
// piece has run. Pieces must not depend on each other or on their order.
#pragma once

#include <functional>

namespace engine {

/// Runs job(i) for every i in [0, count) and returns when all are done.
void parallelFor(int count, const std::function<void(int)>& job);
/// Threads that help the caller (0 on a single-core machine).
int parallelWorkerCount();

}  // namespace engine
