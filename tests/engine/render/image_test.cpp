#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>

#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;

namespace {

Image sample() {
    Image img{3, 2, {}};
    const uint8_t px[] = {255, 0,  0,  255, 0,   255, 0,  128, 0, 0, 255, 0,
                          10,  20, 30, 40,  200, 100, 50, 255, 1, 2, 3,   4};
    img.rgba.assign(std::begin(px), std::end(px));
    return img;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Image, PngRoundTripKeepsEveryByte) {
    TempFolder folder;
    const std::string path = folder / "image_roundtrip.png";
    std::string reason;
    ASSERT_TRUE(savePng(sample(), path, reason)) << reason;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    Image back;
    ASSERT_TRUE(decodeImageFile(path, back, reason)) << reason;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, sample().rgba);
    EXPECT_EQ(back.pixelAt(1, 0), 0x00FF0080u);
}

TEST(Image, DecodesJpeg) {
    Image flat{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    for (size_t i = 0; i < flat.rgba.size(); i += 4)
        flat.rgba[i] = 200, flat.rgba[i + 1] = 100, flat.rgba[i + 2] = 50, flat.rgba[i + 3] = 255;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(flat.rgba.data(), 8, 8, 32, 32, SDL_PIXELFORMAT_RGBA32);
    TempFolder folder;
    const std::string path = folder / "image_flat.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
    SDL_FreeSurface(s);
    Image back;
    std::string reason;
    ASSERT_TRUE(decodeImageFile(path, back, reason)) << reason;
    EXPECT_EQ(back.width, 8);
    EXPECT_NEAR(back.rgba[0], 200, 4);
    EXPECT_NEAR(back.rgba[1], 100, 4);
    EXPECT_EQ(back.rgba[3], 255);
}

TEST(Image, BadFilesSayWhy) {
    TempFolder folder;
    const std::string dir = folder.str();
    std::string png;
    {
        std::string reason;
        ASSERT_TRUE(savePng(sample(), dir + "/image_whole.png", reason));
        std::ifstream in(dir + "/image_whole.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    writeBytes(dir + "/image_truncated.png", png.substr(0, png.size() / 2));
    writeBytes(dir + "/image_text.png", "this is not a picture");
    writeBytes(dir + "/image_empty.png", "");
    struct {
        std::string file;
        const char* reason;  // a fragment of it; null: any
    } cases[] = {{dir + "/image_missing.png", "file not found"},
                 {dir + "/image_empty.png", "empty file"},
                 {dir + "/image_text.png", nullptr},
                 {dir + "/image_truncated.png", nullptr},
                 {dir, "not a regular file"}};
    for (const auto& k : cases) {
        Image img;
        std::string reason;
        EXPECT_FALSE(decodeImageFile(k.file, img, reason)) << k.file;
        EXPECT_TRUE(img.empty());
        EXPECT_FALSE(reason.empty()) << k.file;
        if (k.reason) {
            EXPECT_NE(reason.find(k.reason), std::string::npos) << reason;
        }
    }
}

TEST(Image, SavingIntoAMissingFolderFailsCleanly) {
    TempFolder folder;
    const std::string path = folder / "no_such_folder/out.png";
    std::string reason;
    EXPECT_FALSE(savePng(sample(), path, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Image, PremultiplyAndBack) {
    std::vector<uint8_t> px = {255, 128, 0, 128, 10, 20, 30, 0, 90, 80, 70, 255};
    premultiplyAlpha(px);
    EXPECT_EQ(px, (std::vector<uint8_t>{128, 64, 0, 128, 0, 0, 0, 0, 90, 80, 70, 255}));
    unpremultiplyAlpha(px);
    EXPECT_EQ(px, (std::vector<uint8_t>{255, 128, 0, 128, 0, 0, 0, 0, 90, 80, 70, 255}));
}

}  // namespace
