/*
 * Drives the image code with pictures built on the spot and checks either the exact pixels that
 * come out or the reason given for a refusal. Small pictures go through saving and decoding in a
 * temporary folder, while PNG and JPEG bytes assembled by hand go straight to the in-memory
 * decoder, so that sizes, damage and colour kinds can be chosen freely. A failed decode must
 * return false, leave the image empty and fill in a reason. The last test works on bare pixel
 * bytes, multiplying colour by alpha and undoing it.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ImageHeader.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;

namespace {

// Six pixels with alphas from 0 to 255, two of them nearly or fully transparent yet coloured. A
// save or load that multiplied by alpha would change those colours.
Image sample() {
    Image img{3, 2, {}};
    const uint8_t px[] = {255, 0,  0,  255, 0,   255, 0,  128, 0, 0, 255, 0,
                          10,  20, 30, 40,  200, 100, 50, 255, 1, 2, 3,   4};
    img.rgba.assign(std::begin(px), std::end(px));
    return img;
}

// Binary mode and a std::string let zero bytes and line ends through unchanged.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Image, PngRoundTripKeepsEveryByte) {
    TempFolder folder;
    const std::string path = folder / "image_roundtrip.png";
    std::string reason;
    ASSERT_TRUE(savePng(sample(), path, reason)) << reason;
    // Saving must leave nothing beside the picture that bears its name plus a further suffix.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(e.path().string().find("image_roundtrip.png."), std::string::npos) << e.path();
    Image back;
    ASSERT_TRUE(decodeImageFile(path, back, reason)) << reason;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, sample().rgba);
    // Pixels are packed with red in the top byte: (0, 255, 0, 128) reads 0x00FF0080.
    EXPECT_EQ(back.pixelAt(1, 0), 0x00FF0080u);
}

TEST(Image, DecodesJpeg) {
    Image flat{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    for (size_t i = 0; i < flat.rgba.size(); i += 4)
        flat.rgba[i] = 200, flat.rgba[i + 1] = 100, flat.rgba[i + 2] = 50, flat.rgba[i + 3] = 255;
    // The surface borrows the pixels of `flat` without copying, so `flat` must outlive it. The
    // pitch is 8 pixels · 4 bytes = 32.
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
    // JPEG is lossy, hence the margin of 4, which a single flat colour stays within. It stores no
    // alpha, so that must come back as exactly 255.
    EXPECT_NEAR(back.rgba[0], 200, 4);
    EXPECT_NEAR(back.rgba[1], 100, 4);
    EXPECT_EQ(back.rgba[3], 255);
}

TEST(Image, BadFilesSayWhy) {
    TempFolder folder;
    const std::string dir = folder.str();
    std::string png;
    {
        // The block closes the reading stream once the good file's bytes are in `png`, from which
        // the cut-off one is made.
        std::string reason;
        ASSERT_TRUE(savePng(sample(), dir + "/image_whole.png", reason));
        std::ifstream in(dir + "/image_whole.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half the file keeps the signature and the start, so it is recognised as a PNG and fails
    // later than the text file does.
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
    // Where the reason comes from the decoding library its wording is left open, but it may not be
    // empty.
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

/// The first bytes of a PNG whose header claims `width` x `height` (no pixel data follows).
std::string pngHeader(uint32_t width, uint32_t height) {
    // The length is given because the literal holds zero bytes: 8 of signature, 4 of chunk length
    // (13) and 4 of chunk type make 16.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>((v >> shift) & 0xff);
    // Depth 8, colour type 6 (RGBA) and three zero settings. The four bytes in the place of the
    // CRC are not computed, so even an acceptable size ends as a damaged image.
    return b + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

/// A JPEG start and a baseline frame header claiming `width` x `height`.
std::string jpegHeader(uint16_t width, uint16_t height) {
    // 20 bytes: the start marker and a JFIF block whose stated length of 16 leaves out its own
    // 2-byte marker.
    std::string b("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    b += std::string("\xff\xc0\0\x11\x08", 5);
    // JPEG stores the height before the width, the reverse of PNG.
    b += static_cast<char>(height >> 8), b += static_cast<char>(height & 0xff);
    b += static_cast<char>(width >> 8), b += static_cast<char>(width & 0xff);
    // Three colour components of three bytes each follow their count; no scan data comes after
    // them.
    return b + std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
}

TEST(Image, OnlyPngAndJpegOfAnAcceptedSizeReachADecoder) {
    // A malformed XCF under a .png name once made the decoder ask for 17 GB.
    const std::string xcf = std::string("gimp xcf v011\0", 14) + "\x00\x00\x9c\x40\x00\x00\x9c\x40";
    // The size cases carry a header and no pixels, so the answer must come from the header alone.
    // 4097 is one past the limit, and a side of 0 counts as no size.
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"XCF", xcf, "not a PNG or JPEG image"},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
         "not a PNG or JPEG image"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG image"},
        {"BMP", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0", 14), "not a PNG or JPEG image"},
        {"huge PNG", pngHeader(20000, 20000),
         "a 20000x20000 image, larger than 4096 pixels on a side"},
        {"wide PNG", pngHeader(4097, 1), "a 4097x1 image, larger than 4096 pixels on a side"},
        {"empty PNG", pngHeader(0, 10), "no image size in its header"},
        {"PNG signature only", pngHeader(1, 1).substr(0, 8), "no image size in its header"},
        {"huge JPEG", jpegHeader(30000, 30000),
         "a 30000x30000 image, larger than 4096 pixels on a side"},
        {"damaged PNG", pngHeader(16, 16), "a damaged image"},
        {"damaged JPEG", jpegHeader(16, 16), "a damaged image"},
    };
    for (const auto& c : cases) {
        Image img;
        std::string reason;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_FALSE(decodeImageData({data, c.bytes.size()}, img, reason)) << c.what;
        EXPECT_TRUE(img.empty()) << c.what;
        // Compared as a prefix, leaving room for detail after it.
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.what;
    }
    // The largest side accepted still decodes.
    Image wide{kMaxImageSide, 1, std::vector<uint8_t>(size_t(kMaxImageSide) * 4, 255)};
    // The other side of the limit: 4096 passes where 4097 was refused.
    std::vector<uint8_t> png;
    std::string reason;
    ASSERT_TRUE(encodePng(wide, png, reason)) << reason;
    Image back;
    EXPECT_TRUE(decodeImageData(png, back, reason)) << reason;
    EXPECT_EQ(back.width, kMaxImageSide);
}

/// `v` as four bytes, most significant first (as PNG stores numbers).
std::string be32(uint32_t v) {
    // For example, 0x01020304 becomes the bytes 01 02 03 04.
    std::string b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b += static_cast<char>((v >> shift) & 0xff);
    return b;
}

/// One PNG chunk: its length, type, data and CRC.
std::string pngChunk(const std::string& type, const std::string& data) {
    // The CRC covers type and data but not the length. It starts as all ones and is inverted when
    // written.
    uint32_t crc = 0xffffffffu;
    // Taken as unsigned, so a byte of 0x80 or more does not spread its sign into the upper bits.
    for (unsigned char c : type + data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(~crc);
}

/// A PNG file of one row of 8-bit samples of `colourType` (0 grey, 2 RGB, 3 palette, 4 grey
/// and alpha), with `chunks` (whole chunks) before its pixels, stored uncompressed.
std::string pngFile(uint32_t width, int colourType, const std::string& row,
                    const std::string& chunks = "") {
    const std::string raw = std::string(1, '\0') + row;  // filter: none
    // The two running sums of Adler-32, which zlib keeps over the unpacked bytes. For the row 00
    // C8 with its filter byte in front, a ends at 201 and b at 203, written as 00 CB 00 C9.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
        a = (a + c) % 65521, b = (b + a) % 65521;
    // A stored block has a 16-bit length, so filter byte and row together may not pass 65535
    // bytes.
    const auto len = static_cast<uint16_t>(raw.size());
    std::string zlib = "\x78\x01\x01";  // one stored block
    // The length goes low byte first, followed by its complement: 3 gives 03 00 FC FF. The
    // checksum after the data goes high byte first.
    zlib += {static_cast<char>(len & 0xff), static_cast<char>(len >> 8),
             static_cast<char>(~len & 0xff), static_cast<char>((~len >> 8) & 0xff)};
    zlib += raw + be32((b << 16) | a);
    std::string ihdr = be32(width) + be32(1);
    ihdr += {8, static_cast<char>(colourType), 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", ihdr) + chunks + pngChunk("IDAT", zlib) +
           pngChunk("IEND", "");
}

TEST(Image, EveryKindOfPngDecodesToStraightRgba) {
    // An 8-bit RGBA file is kept as the decoder gives it, every other kind converted; a colour
    // key makes its colour transparent.
    const struct {
        // Strings with zero bytes are given their length, or they would end early. The colour key
        // is three 16-bit samples, 00FF 0000 0000, so the red pixel keeps its colour and gets
        // alpha 0. The palette has one alpha for two entries; the second is opaque by default.
        const char* what;
        std::string bytes;
        uint32_t pixels[2];
    } cases[] = {
        {"RGBA",
         pngFile(2, 6, std::string("\xff\x00\x00\x80\x0a\x14\x1e\xff", 8)),
         {0xFF000080u, 0x0A141EFFu}},
        {"RGB with a colour key",
         pngFile(2, 2, std::string("\xff\x00\x00\x0a\x14\x1e", 6),
                 pngChunk("tRNS", std::string("\0\xff\0\0\0\0", 6))),
         {0xFF000000u, 0x0A141EFFu}},
        {"grey", pngFile(2, 0, std::string("\x00\xc8", 2)), {0x000000FFu, 0xC8C8C8FFu}},
        {"grey with alpha", pngFile(2, 4, "\x64\x32\xc8\xff"), {0x64646432u, 0xC8C8C8FFu}},
        {"palette with alpha",
         pngFile(2, 3, std::string("\x00\x01", 2),
                 pngChunk("PLTE", "\x01\x02\x03\x28\x32\x3c") + pngChunk("tRNS", "\x80")),
         {0x01020380u, 0x28323CFFu}},
    };
    for (const auto& c : cases) {
        Image img;
        std::string reason;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        ASSERT_TRUE(decodeImageData({data, c.bytes.size()}, img, reason))
            << c.what << ": " << reason;
        // Asserted before pixels are read, since a smaller image would not have them.
        ASSERT_EQ(img.width, 2) << c.what;
        ASSERT_EQ(img.height, 1) << c.what;
        EXPECT_EQ(img.pixelAt(0, 0), c.pixels[0]) << c.what;
        EXPECT_EQ(img.pixelAt(1, 0), c.pixels[1]) << c.what;
    }
}

TEST(Image, SavingOverAnythingButARegularFileIsRefused) {
    testing_support::TempFolder dir;
    const std::string fifo = dir / "fifo.png", folder = dir / "folder.png";
    // Opening a FIFO to write would wait for a reader, so the kind of file has to be checked
    // before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, folder}) {
        std::string reason;
        EXPECT_FALSE(savePng(sample(), path, reason)) << path;
        EXPECT_FALSE(reason.empty());
    }
    // A refusal leaves the target as it was: the FIFO is not replaced by a picture, and nothing is
    // left inside the folder.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Image, SavingIntoAMissingFolderFailsCleanly) {
    TempFolder folder;
    const std::string path = folder / "no_such_folder/out.png";
    std::string reason;
    EXPECT_FALSE(savePng(sample(), path, reason));
    EXPECT_FALSE(reason.empty());
    // Saving does not create the missing parent folder either.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Image, PremultiplyAndBack) {
    std::vector<uint8_t> px = {255, 128, 0, 128, 10, 20, 30, 0, 90, 80, 70, 255};
    premultiplyAlpha(px);
    // 128 · 128 / 255 = 64.25 is stored as 64. Alpha 0 wipes the colour, and alpha 255 leaves it
    // alone.
    EXPECT_EQ(px, (std::vector<uint8_t>{128, 64, 0, 128, 0, 0, 0, 0, 90, 80, 70, 255}));
    unpremultiplyAlpha(px);
    // 64 · 255 / 128 = 127.5 rounds up to the original 128. The colour under alpha 0 is lost for
    // good and stays 0, with no division by zero.
    EXPECT_EQ(px, (std::vector<uint8_t>{255, 128, 0, 128, 0, 0, 0, 0, 90, 80, 70, 255}));
}

}  // namespace
