/*
 * Converts between rows of characters and RGBA pixels, four bytes each, and compares two images
 * byte by byte. The palette serves both directions: exact lookup when building a picture,
 * nearest-enough matching when printing one. A mismatch report joins these pieces, saving both
 * images to the process folder and printing both as characters.
 */
#include "support/Pictures.h"

#include <cstdlib>
#include <sstream>

#include "support/ProcessFolder.h"

namespace testing_support {

engine::Image pictureFromRows(const std::vector<std::string>& rows, const Palette& palette) {
    engine::Image img;
    img.height = static_cast<int>(rows.size());
    img.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const std::string& r : rows) {
        // ADD_FAILURE marks the test failed but does not stop it, so the loop carries on with this
        // row.
        if (static_cast<int>(r.size()) != img.width) ADD_FAILURE() << "ragged picture row: " << r;
        for (char ch : r) {
            auto it = palette.find(ch);
            if (it == palette.end()) ADD_FAILURE() << "no palette colour for '" << ch << "'";
            // An unknown character still yields a pixel, in the default colour, so the pixels
            // after it keep their places.
            const engine::Color4B c = it == palette.end() ? engine::Color4B{} : it->second;
            img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return img;
}

engine::Ptr<engine::Texture> textureFromRows(const std::vector<std::string>& rows,
                                             const Palette& palette, bool smooth) {
    engine::Image img = pictureFromRows(rows, palette);
    auto t = engine::Texture::createFromPixels(img.width, img.height, std::move(img.rgba), "rows");
    if (t) t->setSmooth(smooth);
    return t;
}

std::string describePicture(const engine::Image& image, const Palette& palette) {
    std::ostringstream out;
    for (int y = 0; y < image.height; ++y) {
        out << "    ";
        for (int x = 0; x < image.width; ++x) {
            // Four bytes per pixel, rows top first: in an image 4 wide, pixel (1, 2) starts at
            // byte (2 * 4 + 1) * 4 = 36. The cast makes the multiplication run in size_t.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            char best = '?';
            // The map iterates in character order, so when two colours both lie within 2 of the
            // pixel, the lower character is printed.
            for (const auto& [ch, c] : palette) {
                if (std::abs(p[0] - c.r) <= 2 && std::abs(p[1] - c.g) <= 2 &&
                    std::abs(p[2] - c.b) <= 2 && std::abs(p[3] - c.a) <= 2) {
                    best = ch;
                    break;
                }
            }
            out << best;
        }
        out << "\n";
    }
    return out.str();
}

std::string testTempDir() {
    return processFolder().string();
}

::testing::AssertionResult picturesMatch(const engine::Image& actual, const engine::Image& expected,
                                         const std::string& name, const Palette& palette,
                                         int tolerance) {
    // Results of savePng are ignored here: if a picture cannot be written, the mismatch is still
    // reported.
    auto fail = [&](const std::string& why) {
        std::string reason;
        const std::string base = testTempDir() + "/" + name;
        engine::savePng(actual, base + ".actual.png", reason);
        engine::savePng(expected, base + ".expected.png", reason);
        return ::testing::AssertionFailure() << name << ": " << why << "\n  actual:\n"
                                             << describePicture(actual, palette) << "  expected:\n"
                                             << describePicture(expected, palette)
                                             << "  (pictures written to " << base << ".*.png)";
    };
    // Sizes must be compared first, because the loop below indexes the expected pixels with the
    // actual image's byte positions.
    if (actual.width != expected.width || actual.height != expected.height)
        return fail("size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                    " instead of " + std::to_string(expected.width) + "x" +
                    std::to_string(expected.height));
    int differing = 0;
    std::string first;
    for (size_t i = 0; i < actual.rgba.size(); ++i) {
        if (std::abs(int(actual.rgba[i]) - int(expected.rgba[i])) > tolerance) {
            // Every differing channel is counted, but only the first is described. With width 4,
            // byte 27 belongs to pixel 6, so it reads as (2, 1) channel 3, which is alpha.
            if (differing++ == 0) {
                const size_t px = i / 4;
                first = "first at (" + std::to_string(px % actual.width) + ", " +
                        std::to_string(px / actual.width) + ") channel " + std::to_string(i % 4) +
                        ": " + std::to_string(actual.rgba[i]) + " instead of " +
                        std::to_string(expected.rgba[i]);
            }
        }
    }
    if (differing) return fail(std::to_string(differing) + " channel values differ, " + first);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
