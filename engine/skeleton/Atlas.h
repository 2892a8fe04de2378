// Atlas: the texture pages of a skeleton and the named regions packed into them.
//
// Reads the text atlas format (one or more pages, each a header line naming the page image
// and its properties, followed by its regions). Both the older `xy`/`size`/`orig`/`offset`
// keys and the newer `bounds`/`offsets`/`pma` keys are understood; unknown keys are ignored.
// Page images are obtained from a texture loader given to parse(); the atlas keeps them.
//
// Errors: a value that is not a number where numbers are expected, or a property with too
// few values, rejects the file: parse() logs one line naming the file and the reason and
// returns nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// Turns a page image path into a texture (never expected to return null; a null texture
/// draws untextured).
using TextureLoader = std::function<Ptr<Texture>(const std::string& path)>;

struct AtlasPage {
    std::string name;  ///< image file name as written in the atlas
    int width = 0, height = 0;
    bool premultiplied = false;  ///< colours already multiplied by alpha
    bool linear = false;         ///< magnification filter is Linear (else Nearest)
    Ptr<Texture> texture;
};

struct AtlasRegion {
    std::string name;
    int page = 0;               ///< index into Atlas::pages()
    int x = 0, y = 0;           ///< top-left of the packed image in the page, pixels
    int width = 0, height = 0;  ///< packed size, before the storage rotation
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;  ///< pixels trimmed from the left and the bottom
    int degrees = 0;               ///< storage rotation: 0, 90, 180 or 270, counter-clockwise
    int index = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< page texture coordinates of the covered area

    /// Page texture coordinates of a point (s, t) of the packed image as it looked before
    /// storage: s from 0 (left) to 1 (right), t from 0 (top) to 1 (bottom).
    Vec2 pageUV(float s, float t) const;
};

class Atlas : public Ref {
  public:
    /// Parses atlas text. `fileName` names the file in log lines; page images are looked up
    /// as `directory` + "/" + page name (just the page name when `directory` is empty).
    static Ptr<Atlas> parse(std::string_view text, const std::string& fileName,
                            const std::string& directory, const TextureLoader& loadTexture);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    /// The region with that name (the one with the lowest index when several share it), or
    /// nullptr. The pointer lives as long as the atlas.
    const AtlasRegion* findRegion(std::string_view name) const;
    const AtlasPage& pageOf(const AtlasRegion& r) const { return pages_[r.page]; }
    const std::string& fileName() const { return fileName_; }

  private:
    std::string fileName_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    // Looked up by view (a skeleton reader asks once per attachment): no string is made.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace engine
