/*
 * Builds particle plists from built-in presets, and holds the byte codecs for their embedded
 * texture. buildParticle() looks up the row's style, copies that preset, applies the row's spread
 * and colour, then writes the values as key/value pairs with the texture passed through gzip() and
 * base64(). unbase64() followed by inflateAny() takes such a texture string back to its bytes. The
 * preset table is built once and then only read; the functions share no other state except the
 * base64 alphabet.
 */
#include "tools/assets/Particles.h"

#include <zlib.h>

#include <cstring>
#include <map>

#include "tools/assets/Canvas.h"
#include "tools/assets/PlistWriter.h"

namespace assetkit {

namespace {

// The emitter values of one style; colours come from the row.
struct Emitter {
    // These defaults matter: a preset lists just the fields that differ, so changing a default
    // changes each preset that leaves the field alone.
    int max = 50;
    double duration = -1, life = 1, lifeVar = 0.3, angle = 90, angleVar = 20, speed = 60,
           speedVar = 20;
    double gravityX = 0, gravityY = 0, radial = 0, tangential = 0, tangentialVar = 0;
    double posVarX = 10, posVarY = 10, size = 20, sizeVar = 6, endSize = 6, spin = 0, spinVar = 0,
           endSpin = 0, endSpinVar = 0;
    // By default a particle goes from full opacity to none. colourVar is one number that
    // buildParticle() writes for red, green and blue alike.
    double alpha = 1, endAlpha = 0, colourVar = 0.1;
    bool additive = false;
};

// The table is built on the first call and lives until the program ends, so iterators and
// references into it stay valid.
const std::map<std::string, Emitter>& styles() {
    static const std::map<std::string, Emitter> s = [] {
        std::map<std::string, Emitter> m;
        Emitter e;
        // One working Emitter is reused for the whole table. Resetting it to the defaults before a
        // preset keeps values of the previous one from leaking in; the two presets without a reset
        // rely on that carry-over.
        e = {};
        e.max = 40, e.life = 2, e.lifeVar = 1, e.angleVar = 180, e.speed = 5, e.speedVar = 5,
        e.posVarX = 512, e.posVarY = 384;
        e.size = 12, e.sizeVar = 8, e.endSize = 2, e.alpha = 0.9, e.additive = true;
        m["twinkle"] = e;
        e = {};
        // colourVar is 0 here, as in snow and rain, so these particles keep exactly the row's
        // colour. The end alpha of 0.75 lies close to the start of 0.85, so they hardly fade.
        e.max = 8, e.life = 25, e.lifeVar = 5, e.angle = 180, e.angleVar = 3, e.speed = 45,
        e.speedVar = 10, e.posVarX = 10, e.posVarY = 120;
        e.size = 180, e.sizeVar = 60, e.endSize = 200, e.alpha = 0.85, e.endAlpha = 0.75,
        e.colourVar = 0;
        m["clouds"] = e;
        e = {};
        e.max = 150, e.life = 8, e.lifeVar = 2, e.angle = 270, e.angleVar = 15, e.speed = 60,
        e.speedVar = 20, e.gravityY = -10;
        e.posVarX = 600, e.posVarY = 10, e.size = 14, e.sizeVar = 8, e.endSize = 10,
        e.endAlpha = 0.6, e.spinVar = 180, e.endSpin = 180, e.colourVar = 0;
        m["snow"] = e;
        e = {};
        e.max = 200, e.life = 1.2, e.lifeVar = 0.2, e.angle = 265, e.angleVar = 3, e.speed = 500,
        e.speedVar = 80;
        e.posVarX = 200, e.posVarY = 10, e.size = 12, e.sizeVar = 4, e.endSize = 10, e.alpha = 0.9,
        e.endAlpha = 0.7, e.colourVar = 0;
        m["rain"] = e;
        e = {};
        e.max = 30, e.life = 1, e.lifeVar = 0.4, e.angleVar = 180, e.speed = 30, e.speedVar = 15,
        e.posVarX = 40, e.posVarY = 60;
        e.size = 16, e.sizeVar = 8, e.endSize = 4, e.spinVar = 180, e.endSpin = 180,
        e.additive = true;
        m["sparkle"] = e;
        // No reset here: this is sparkle with more particles over a wider area, so an edit to
        // sparkle changes this preset too.
        e.max = 50, e.posVarX = 120, e.posVarY = 120;
        m["sparkle-wide"] = e;
        e = {};
        // A positive duration replaces the default of -1 in the presets meant as short bursts; the
        // continuous ones leave it alone.
        e.max = 80, e.duration = 0.3, e.life = 0.8, e.lifeVar = 0.3, e.angleVar = 180,
        e.speed = 220, e.speedVar = 80, e.gravityY = -300;
        e.posVarX = 5, e.posVarY = 5, e.size = 24, e.sizeVar = 8, e.endSize = 6, e.spinVar = 180,
        e.endSpin = 360, e.colourVar = 0.3, e.additive = true;
        m["burst"] = e;
        e = {};
        e.max = 300, e.duration = 1.5, e.life = 2.5, e.lifeVar = 0.5, e.angle = 270,
        e.angleVar = 40, e.speed = 300, e.speedVar = 100;
        e.gravityY = -250, e.posVarX = 400, e.posVarY = 10, e.size = 24, e.sizeVar = 8,
        e.endSize = 16, e.spinVar = 180, e.endSpin = 360;
        e.endSpinVar = 180, e.endAlpha = 0.2, e.colourVar = 0.5;
        m["complete"] = e;
        e = {};
        e.max = 25, e.life = 6, e.lifeVar = 2, e.angle = 270, e.angleVar = 20, e.speed = 50,
        e.speedVar = 20, e.tangential = 10;
        e.tangentialVar = 20, e.posVarX = 250, e.posVarY = 20, e.size = 24, e.sizeVar = 8,
        e.endSize = 20, e.spinVar = 180, e.endSpin = 360;
        e.endSpinVar = 180, e.endAlpha = 0.5, e.colourVar = 0.15;
        m["leaves"] = e;
        e = {};
        e.max = 30, e.duration = 0.4, e.life = 1.8, e.lifeVar = 0.4, e.angle = 270, e.angleVar = 60,
        e.speed = 120, e.speedVar = 40;
        e.gravityY = -150, e.posVarX = 60, e.posVarY = 30, e.size = 28, e.sizeVar = 8,
        e.endSize = 24, e.spinVar = 180, e.endSpin = 360, e.colourVar = 0.15;
        m["leaves-burst"] = e;
        e = {};
        // The end size of 60 is twice the start size, so particles grow while their alpha drops
        // from 0.6 to the default 0.
        e.max = 60, e.life = 3, e.lifeVar = 1, e.angle = 90, e.angleVar = 15, e.speed = 60,
        e.speedVar = 20, e.posVarX = 120, e.posVarY = 10;
        e.size = 30, e.sizeVar = 10, e.endSize = 60, e.alpha = 0.6, e.colourVar = 0.05;
        m["evaporation"] = e;
        e = {};
        e.max = 30, e.duration = 0.25, e.life = 0.6, e.lifeVar = 0.2, e.angleVar = 180,
        e.speed = 150, e.speedVar = 60, e.posVarX = 4, e.posVarY = 4;
        e.size = 20, e.sizeVar = 8, e.endSize = 4, e.alpha = 0.9, e.colourVar = 0.1;
        m["bubbles"] = e;
        e = {};
        e.max = 40, e.duration = 0.5, e.life = 1, e.lifeVar = 0.3, e.angle = 90, e.angleVar = 50,
        e.speed = 150, e.speedVar = 50, e.gravityY = -200;
        e.posVarX = 10, e.posVarY = 5, e.size = 14, e.sizeVar = 4, e.endSize = 10, e.spinVar = 180,
        e.endSpin = 360, e.colourVar = 0.1;
        m["chaff"] = e;
        // Builds on chaff without a reset, so angle, position spread, size variance, end size and
        // spin come from there. With size 10 and the inherited end size 10 the mean size stays
        // constant, while chaff shrinks from 14 to 10.
        e.max = 30, e.duration = 0.6, e.life = 0.8, e.lifeVar = 0.2, e.angleVar = 60, e.speed = 100,
        e.speedVar = 40, e.gravityY = -250, e.size = 10;
        m["crumbs"] = e;
        e = {};
        e.max = 120, e.life = 0.8, e.lifeVar = 0.2, e.angle = 250, e.angleVar = 8, e.speed = 150,
        e.speedVar = 30, e.gravityY = -400;
        e.posVarX = 4, e.posVarY = 4, e.size = 12, e.sizeVar = 4, e.endSize = 8, e.alpha = 0.9,
        e.endAlpha = 0.5, e.colourVar = 0.05;
        m["water"] = e;
        return m;
    }();
    return s;
}

// A character's index is its 6-bit value, and both base64() and unbase64() depend on this order.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string base64(const std::vector<uint8_t>& b) {
    std::string out;
    for (size_t i = 0; i < b.size(); i += 3) {
        // Packs three bytes into 24 bits, with zeros for bytes past the end, and cuts them into
        // four 6-bit indexes. The two bytes 4D 61 give 4D6100, which becomes "TWE" plus one '='.
        unsigned v =
            b[i] << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < b.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < b.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

// Whitespace is skipped and the first '=' ends the input. Any other character outside the alphabet
// gives an empty result, which looks the same as decoding empty text.
std::vector<uint8_t> unbase64(const std::string& text) {
    std::vector<uint8_t> out;
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') break;
        const char* p = std::strchr(kBase64, ch);
        // strchr also matches the string's terminating zero, so a zero character needs its own
        // test or it would count as index 64.
        if (!p || ch == 0) return {};
        acc = acc << 6 | static_cast<unsigned>(p - kBase64);
        bits += 6;
        // A byte is emitted as soon as 8 bits are waiting. For "TWE=", T and W give 12 bits, so 4D
        // goes out and 4 remain; E raises that to 10, 61 goes out, and the last 2 padding bits are
        // dropped. Older bits left in acc are masked off or shifted out.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    // The single deflate() call below needs room for the entire result. compressBound() allows for
    // zlib's own small wrapper, and the extra 64 bytes cover the larger gzip header and trailer.
    std::vector<uint8_t> out(compressBound(bytes.size()) + 64);
    // Adding 16 to the window size of 15 bits makes zlib write a gzip wrapper instead of its own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Z_STREAM_END alone means the whole input was compressed and fitted. An empty vector can
    // stand for failure because even empty input yields a gzip header and trailer.
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

// Recognises gzip and zlib data by the leading bytes and returns anything else unchanged, so
// callers need not know whether their bytes are compressed.
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& bytes) {
    bool gz = bytes.size() > 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header's first two bytes, read as a big-endian number, divide by 31. For 78 9C that
    // is 30876 = 31 * 996.
    bool zl = bytes.size() > 2 && bytes[0] == 0x78 && (bytes[0] * 256 + bytes[1]) % 31 == 0;
    if (!gz && !zl) return bytes;
    z_stream z{};
    // Adding 32 lets zlib detect by itself which of the two wrappers it has.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return bytes;
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    int rc = Z_OK;
    // Each pass appends up to 16384 bytes. Truncated input ends the loop as well, since inflate()
    // reports an error once it can make no progress.
    while (rc == Z_OK) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    // A damaged stream yields the original bytes rather than partial output, so the caller gets no
    // separate sign of failure.
    return rc == Z_STREAM_END ? out : bytes;
}

// On failure error is set and plist is left untouched; on success error is not written.
bool buildParticle(const Asset& a, const std::vector<uint8_t>& texturePng, std::string& plist,
                   std::string& error) {
    auto it = styles().find(a.get("style"));
    if (it == styles().end()) {
        error = "unknown particle style \"" + a.get("style") + "\"";
        return false;
    }
    // A copy, so the row's overrides don't alter the shared table.
    Emitter e = it->second;
    // Only the horizontal spread changes: sparkle with spread=200 gets 200 by 60 instead of 40 by
    // 60. A value that is not a number keeps the preset's.
    if (a.has("spread")) e.posVarX = a.number("spread", e.posVarX);
    Rgba c = parseColour(a.get("colour"), {1, 1, 1, 1});
    std::vector<uint8_t> packed = gzip(texturePng);
    if (packed.empty()) {
        error = "cannot compress the texture";
        return false;
    }
    PlistWriter w;
    w.beginDict();
    // Writes a key and its value together, keeping the strict alternation that a plist dict needs.
    auto real = [&](const char* k, double v) {
        w.key(k);
        w.real(v);
    };
    w.key("configName");
    // Drops the last extension: "snow.plist" becomes "snow". Without a dot rfind gives npos and
    // the full name is kept.
    w.string(a.name.substr(0, a.name.rfind('.')));
    w.key("emitterType");
    w.integer(0);
    w.key("maxParticles");
    w.integer(e.max);
    real("duration", e.duration);
    real("particleLifespan", e.life);
    real("particleLifespanVariance", e.lifeVar);
    real("angle", e.angle);
    real("angleVariance", e.angleVar);
    real("speed", e.speed);
    real("speedVariance", e.speedVar);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    real("radialAcceleration", e.radial);
    real("radialAccelVariance", 0);
    real("tangentialAcceleration", e.tangential);
    real("tangentialAccelVariance", e.tangentialVar);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("sourcePositionVariancex", e.posVarX);
    real("sourcePositionVariancey", e.posVarY);
    real("startParticleSize", e.size);
    real("startParticleSizeVariance", e.sizeVar);
    real("finishParticleSize", e.endSize);
    real("finishParticleSizeVariance", 0);
    real("rotationStart", e.spin);
    real("rotationStartVariance", e.spinVar);
    real("rotationEnd", e.endSpin);
    real("rotationEndVariance", e.endSpinVar);
    real("startColorRed", c.r);
    real("startColorGreen", c.g);
    real("startColorBlue", c.b);
    // Opacity comes from the preset, so an alpha in the row's colour has no effect here.
    real("startColorAlpha", e.alpha);
    real("startColorVarianceRed", e.colourVar);
    real("startColorVarianceGreen", e.colourVar);
    real("startColorVarianceBlue", e.colourVar);
    real("startColorVarianceAlpha", 0);
    // The end colour repeats the start colour, so over a particle's life only the alpha is given a
    // different target, apart from the random start variance.
    real("finishColorRed", c.r);
    real("finishColorGreen", c.g);
    real("finishColorBlue", c.b);
    real("finishColorAlpha", e.endAlpha);
    real("finishColorVarianceRed", 0);
    real("finishColorVarianceGreen", 0);
    real("finishColorVarianceBlue", 0);
    real("finishColorVarianceAlpha", 0);
    real("maxRadius", 0);
    real("maxRadiusVariance", 0);
    real("minRadius", 0);
    real("minRadiusVariance", 0);
    real("rotatePerSecond", 0);
    real("rotatePerSecondVariance", 0);
    w.key("blendFuncSource");
    w.integer(770);
    w.key("blendFuncDestination");
    // Additive presets change just the destination factor; the source factor is the same for both
    // kinds.
    w.integer(e.additive ? 1 : 771);
    w.key("textureFileName");
    w.string(a.get("texture"));
    w.key("textureImageData");
    // The texture travels inside the plist as base64 text of the gzipped PNG, beside the file name
    // written above.
    w.string(base64(packed));
    w.endDict();
    plist = w.finish();
    return true;
}

}  // namespace assetkit
