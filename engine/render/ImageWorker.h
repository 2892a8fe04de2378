// ImageWorker: image files decoded on background threads.
//
// A scene opens dozens of pictures while it is made, and decoding them is most of what making
// it costs. The texture cache reads each file and its header on the main thread, so every
// size is known at once, and hands the bytes here; the pixels are decoded by a few worker
// threads while the game goes on, and whoever needs them first waits for them (or decodes
// them itself when no worker has started on them yet).
//
//   std::shared_ptr<PendingImage> job = decodeImageInBackground(std::move(bytes));
//   ...
//   job->wait();
//   if (job->ok()) use(job->image()); else log(job->reason());
//
// Besides the pixels, the worker finds the class of every row (AlphaRows.h), and so whether
// the whole picture is opaque: a pass over the texels that would otherwise fall on the main
// thread when the picture is first drawn.
//
// Workers touch nothing but the job they decode: the image and the reason are read only after
// wait() has returned, on the thread that waited.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

/// One image file being decoded.
class PendingImage {
  public:
    explicit PendingImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    PendingImage(const PendingImage&) = delete;
    PendingImage& operator=(const PendingImage&) = delete;

    /// Decodes now, on this thread, unless another thread has started. Workers call it.
    void run();
    /// Returns once the image is decoded: at once when it is, after decoding it here when no
    /// worker has started on it, else when the worker is done.
    void wait();
    /// Whether decoding has finished (it never blocks).
    bool done() const;

    /// After wait(): whether the bytes decoded, the pixels, and why not.
    bool ok() const { return ok_; }
    Image& image() { return image_; }
    /// After wait(), when ok(): the class of every row of the image, top row first.
    std::vector<uint8_t>& alphaRows() { return alphaRows_; }
    const std::string& reason() const { return reason_; }

  private:
    enum class State { Queued, Running, Done };
    /// Decodes, once the caller has moved the state from Queued to Running.
    void decode();

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Queued;
    // Owned by the thread that moved the state to Running until it is Done, then by waiters.
    std::vector<uint8_t> bytes_;
    Image image_;
    std::vector<uint8_t> alphaRows_;
    std::string reason_;
    bool ok_ = false;
};

/// How soon a picture is needed. Background jobs go to workers below the main thread's
/// priority, so on a busy machine the frame goes first; an urgent one (a picture the program's
/// first frame draws, decoded while the window opens) goes to a worker at the main thread's own.
enum class DecodeUrgency { Background, Urgent };

/// Queues whole-file bytes (already checked with whyImageBytesAreRefused) for decoding.
std::shared_ptr<PendingImage> decodeImageInBackground(
    std::vector<uint8_t> bytes, DecodeUrgency urgency = DecodeUrgency::Background);

}  // namespace engine
