/*
 * Paints a flower icon from back to front on a transparent canvas and saves it once per listed
 * size. Every measure is a fraction of the edge length, so each size is drawn afresh rather than
 * scaled from another.
 */
#include "tools/assets/Icon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "tools/assets/Images.h"

namespace assetkit {

std::unique_ptr<Canvas> drawIcon(int size) {
    auto canvas = std::make_unique<Canvas>(size, size);
    Painter p(*canvas);
    const float s = static_cast<float>(size);
    // Sky over grass, in a rounded square that leaves the usual margin of the icon themes.
    const float m = s * 0.06f, r = s * 0.18f;
    const float horizon = s * 0.62f;
    // Shared outline of the background. Taking the max of this distance and another one intersects
    // the two shapes, which clips sky and grass to the rounded corners.
    auto square = [&](float x, float y) { return sdRoundRect({x, y}, m, m, s - m, s - m, r); };
    for (int row = 0; row < size; ++row) {
        const float y = static_cast<float>(row);
        const Rgba sky = mix(Rgba{0.40f, 0.70f, 0.96f, 1}, Rgba{0.72f, 0.88f, 1.0f, 1},
                             std::clamp((y - m) / (horizon - m), 0.0f, 1.0f));
        // A pixel centre in this row gets -0.5 from the band term, hence full coverage, and one in
        // the next row gets 0.5, hence none. Rows therefore do not bleed into each other although
        // fill widens its box.
        canvas->fill(m, y, s - m, y + 1, sky, [&](float px, float py) {
            return std::max(square(px, py), std::abs(py - (y + 0.5f)) - 0.5f);
        });
    }
    canvas->fill(m, horizon, s - m, s - m, Rgba{0.36f, 0.72f, 0.32f, 1},
                 [&](float x, float y) { return std::max(square(x, y), horizon - y); });
    p.disc(s * 0.78f, s * 0.24f, s * 0.08f, Rgba{1.0f, 0.86f, 0.30f, 1});
    // The flower: a stem with a leaf, five petals and a yellow heart.
    p.line({s * 0.5f, s * 0.46f}, {s * 0.5f, s * 0.86f}, s * 0.045f, Rgba{0.20f, 0.52f, 0.20f, 1});
    p.ellipse(s * 0.60f, s * 0.72f, s * 0.09f, s * 0.04f, Rgba{0.24f, 0.60f, 0.24f, 1});
    const float cx = s * 0.5f, cy = s * 0.40f;
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 5 -
                        std::numbers::pi_v<float> / 2;
        p.disc(cx + std::cos(a) * s * 0.13f, cy + std::sin(a) * s * 0.13f, s * 0.11f,
               Rgba{0.96f, 0.42f, 0.62f, 1});
    }
    // Drawn after the petals to cover the middle where they meet.
    p.disc(cx, cy, s * 0.09f, Rgba{1.0f, 0.84f, 0.25f, 1});
    return canvas;
}

std::vector<std::string> writeIcons(const std::string& dir) {
    std::vector<std::string> errors;
    for (int size : kIconSizes) {
        const std::string edge = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(dir) / "hicolor" / (edge + "x" + edge) / "apps";
        std::error_code ec;
        // The error-code overload does not throw. If the folder cannot be made, saving fails
        // below, that size is reported, and the loop goes on.
        std::filesystem::create_directories(folder, ec);
        const std::string path = (folder / (std::string(kIconName) + ".png")).string();
        std::string error;
        if (!saveImage(*drawIcon(size), path, error)) errors.push_back(path + ": " + error);
    }
    return errors;
}

}  // namespace assetkit
