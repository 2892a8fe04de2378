/*
 * Turns an image name into a decode job under way on a worker, so the slow part overlaps with
 * other start-up work. Lookup, read and header check run in order on the caller's thread, and a
 * failure in one returns nothing before a job is queued.
 */
#include "engine/media/ImageReadAhead.h"

#include "engine/base/FileIO.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageWorker.h"

namespace engine {

std::optional<ImageReadAhead> readImageAhead(const std::string& name,
                                             const std::vector<std::string>& assetFolders) {
    FileUtils files;
    files.setSearchPaths(assetFolders);
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    auto bytes = readWholeFile(path, kMaxImageFileBytes);
    if (!bytes) return std::nullopt;
    ImageHeader header;
    if (!whyImageBytesAreRefused(*bytes, &header).empty()) return std::nullopt;
    ImageReadAhead ahead;
    ahead.name = name;
    ahead.path = path;
    // The size comes from the header check, so it is known before the pixels are decoded.
    ahead.width = static_cast<int>(header.width);
    ahead.height = static_cast<int>(header.height);
    // The frame that draws it is soon and will wait for it: not behind the main thread.
    ahead.job = decodeImageInBackground(std::move(*bytes), DecodeUrgency::Urgent);
    return ahead;
}

}  // namespace engine
