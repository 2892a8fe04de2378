// The particle emitter reader: a plist, its settings, and the image it may embed (base64, maybe
// gzip- or zlib-packed) decoded the way a scene decodes it.
#include <string>
#include <vector>

#include "engine/data/Compression.h"
#include "engine/data/Plist.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleTexture.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::PlistResult r = engine::parsePlist(fuzz::text(data, size), "fuzz.plist");
    if (!r.ok() || !r.value.isDict()) return 0;
    std::vector<std::string> problems;
    engine::EmitterConfig config = engine::parseEmitterConfig(r.value, &problems);
    if (!config.textureImageData.empty()) {
        engine::EmbeddedFile file =
            engine::decodeEmbeddedFile(config.textureImageData, engine::kMaxEmbeddedImageBytes);
        if (file.ok()) {
            fuzz::check(file.bytes.size() <= engine::kMaxEmbeddedImageBytes);
            std::string why;
            (void)engine::decodeImageFile(file.bytes, "fuzz image", &why);
        }
    }
    return 0;
}
