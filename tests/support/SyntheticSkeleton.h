// A made-up skeleton of any size, for tests and benchmarks of the skeleton reader and player.
//
// Bones form a tree (bone i hangs from bone (i - 1) / 2), each with one slot showing one
// region from a one-page atlas. Every animation keys rotate, translate and scale on every
// bone, with Bezier curves on most keys and a stepped one now and then, plus a colour
// timeline on every fourth slot.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace testing_support {

struct SyntheticRig {
    int bones = 40;
    int animations = 4;
    int keys = 8;  // per timeline, over one second
};

namespace synthetic_detail {
// Appending piece by piece (rather than chaining operator+) keeps the optimiser's string
// warnings quiet and the generator fast.
inline void put(std::string& s, std::initializer_list<std::string_view> parts) {
    for (std::string_view p : parts)
        s.append(p);
}
inline std::string boneName(int i) {
    if (i == 0) return "root";
    std::string name = "b";
    name += std::to_string(i);
    return name;
}
}  // namespace synthetic_detail

inline std::string syntheticSkeletonJson(const SyntheticRig& rig) {
    using std::to_string;
    using synthetic_detail::boneName;
    using synthetic_detail::put;
    std::string s;
    s.reserve(static_cast<size_t>(rig.bones) * rig.animations * rig.keys * 200 + 4096);
    s += R"({"skeleton":{"hash":"synthetic","spine":"3.7.94","width":200,"height":400},)";
    s += R"("bones":[{"name":"root"})";
    for (int i = 1; i < rig.bones; ++i)
        put(s, {R"(,{"name":")", boneName(i), R"(","parent":")", boneName((i - 1) / 2),
                R"(","length":20,"x":18,"y":)", to_string(i % 5), R"(,"rotation":)",
                to_string((i * 37) % 90 - 45), "}"});
    s += R"(],"slots":[)";
    for (int i = 0; i < rig.bones; ++i)
        put(s, {i ? "," : "", R"({"name":"s)", to_string(i), R"(","bone":")", boneName(i),
                R"(","attachment":"r)", to_string(i % 8), R"("})"});
    s += R"(],"skins":{"default":{)";
    for (int i = 0; i < rig.bones; ++i)
        put(s, {i ? "," : "", R"("s)", to_string(i), R"(":{"r)", to_string(i % 8),
                R"(":{"x":10,"rotation":-90,"width":16,"height":24}})"});
    s += R"(}},"animations":{)";
    constexpr std::string_view kTimelines[] = {"rotate", "translate", "scale"};
    for (int a = 0; a < rig.animations; ++a) {
        put(s, {a ? "," : "", R"("anim)", to_string(a), R"(":{"bones":{)"});
        for (int b = 0; b < rig.bones; ++b) {
            put(s, {b ? "," : "", "\"", boneName(b), "\":{"});
            for (int t = 0; t < 3; ++t) {
                put(s, {t ? "," : "", "\"", kTimelines[t], "\":["});
                for (int k = 0; k < rig.keys; ++k) {
                    const int v = (a * 7 + b * 3 + k * 11) % 23;
                    put(s,
                        {k ? "," : "", R"({"time":)", to_string(float(k) / float(rig.keys - 1))});
                    if (t == 0) {
                        put(s, {R"(,"angle":)", to_string(v - 11)});
                    } else if (t == 1) {
                        put(s, {R"(,"x":)", to_string(v % 5), R"(,"y":)", to_string(-(v % 3))});
                    } else {
                        put(s, {R"(,"x":)", to_string(1 + v / 100.0), R"(,"y":1)"});
                    }
                    if (k % 4 == 3) {
                        s += R"(,"curve":"stepped")";
                    } else if (k + 1 < rig.keys) {
                        s += R"(,"curve":[0.25,0.1,0.75,0.9])";
                    }
                    s += "}";
                }
                s += "]";
            }
            s += "}";
        }
        s += R"(},"slots":{)";
        for (int i = 0; i < rig.bones; i += 4)
            put(s,
                {i ? "," : "", R"("s)", to_string(i),
                 R"(":{"color":[{"time":0,"color":"ffffffff"},{"time":1,"color":"ff8080c0"}]})"});
        s += "}}";
    }
    s += "}}";
    return s;
}

/// The atlas for syntheticSkeletonJson: regions r0..r7 on one 256 x 256 page.
inline std::string syntheticAtlas() {
    std::string s = "synthetic.png\nsize: 256,256\nfilter: Linear,Linear\n";
    for (int i = 0; i < 8; ++i)
        synthetic_detail::put(s, {"r", std::to_string(i), "\n  xy: ", std::to_string(i * 24),
                                  ", 0\n  size: 16, 24\n"});
    return s;
}

}  // namespace testing_support
