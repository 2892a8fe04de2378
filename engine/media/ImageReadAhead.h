// ImageReadAhead: a picture's file read and its decoding started before the run that shows it
// exists, so the run's first draw of it does not wait for it.
//
//   std::optional<ImageReadAhead> splash = readImageAhead("Splash.png", {assetFolder});
//   ... open the window, meanwhile a worker decodes it ...
//   if (splash) setup.imagesAhead.push_back(std::move(*splash));   // EngineContext.h
//   ... TextureCache::addImage("Splash.png") takes it instead of reading the file again
//
// A program's launch starts a decode this way where nothing else could start it yet (before the
// engine context is made, while the window opens). Nothing is logged here: a file that is missing
// or refused gives no read-ahead, and the texture cache reads it and reports it as it always
// does; a body that does not decode is reported when its texture settles, as for any picture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PendingImage;

/// One image file whose pixels are being decoded on a worker (ImageWorker.h).
struct ImageReadAhead {
    std::string name;  ///< the name the game asks the texture cache for
    std::string path;  ///< the file that was read; used only if the name resolves to it
    int width = 0;     ///< the size the file's header gives
    int height = 0;
    std::shared_ptr<PendingImage> job;
};

/// Finds `name` under the asset roots as the run will (FileUtils.h: the first root holding it),
/// reads it whole, checks its header and queues its pixels for decoding, as urgent (a worker at
/// the main thread's priority: the first frame waits for it). Nothing when the file is missing,
/// unreadable or refused (the cache says why when the name is asked for).
std::optional<ImageReadAhead> readImageAhead(const std::string& name,
                                             const std::vector<std::string>& assetFolders);

}  // namespace engine
