// The snow scene's layout and timings: what stands where, as tables the scene walks.
//
// Positions are design points, fitted by the scene (X·fx, Y·fy). Scales are multiples of the
// fit scale (k fit: X k·fx, Y k·fy). Every layout node sits at z 0, drawn in the order it is
// made; the hint and particle layers are above them at z 500.
#pragma once

#include <array>

namespace snow {

/// A sprite of the layout: its picture, its design point and its scale as multiples of fx, fy.
struct Prop {
    const char* file;
    float x, y;
    float sx = 1, sy = 1;
};

struct Point {
    float x, y;
};

inline constexpr int kTrack = 1;
inline constexpr int kHintZ = 500;
inline constexpr int kParticleZ = 500;

// ---- Scenery, in the order of creation ------------------------------------------------------

inline constexpr Prop kBackground{"Phase4_BgSnow_I-Pad.png", 512, 384};
inline constexpr const char* kSkyParticles = "SkyParticle.plist";
inline constexpr Point kSkyParticlesAt{512, 484};  // scale m
inline constexpr Prop kHouse{"Phase4_Snow_home_01.png", 512, 493};
inline constexpr Prop kKennel{"Phase4_Snow_home_02.png", 594, 431, 1.5f, 1.13f};
/// The kennel while the dog is out: another picture, a little to the left.
inline constexpr Prop kKennelOpen{"Phase4_Snow_home_03.png", 560, 431, 1.5f, 1.13f};
inline constexpr Prop kPinkSlide{"Phase4_Snow_Slide_Pink.png", 360, 459};
inline constexpr Prop kPurpleSlide{"Phase4_Snow_Slide_Purple.png", 125, 454};
inline constexpr const char* kFloorSnow = "Phase4_Snow_Snow_On-Floor.png";
inline constexpr std::array<Point, 3> kFloorSnowAt{{{434, 147}, {666, 345}, {137, 157}}};

/// The falling snow over everything: the file's emitter with these values of its own.
inline constexpr const char* kSnowfall = "snowfall.plist";
inline constexpr Point kSnowfallAt{450, 900};  // fit scale
inline constexpr float kSnowfallAngle = -50, kSnowfallAngleVar = 40;
inline constexpr float kSnowfallStartSize = 10, kSnowfallEndSize = 5;

// ---- Creatures ------------------------------------------------------------------------------

struct Creature {
    const char* json;
    const char* atlas;
    float x, y;
    float fit;  ///< k of "k fit"
    float timeScale;
    const char* loop;  ///< the resting loop it starts with; null for none
};

inline constexpr Creature kDog{"puppy.json", "puppy.atlas", 604, 369, 0.2f, 0.39f, nullptr};
inline constexpr Creature kCat{
    "turtle_cat_squirell3.json", "turtle_cat_squirell3.atlas", 124, 389, 0.5f, 0.4f, "cat_idle"};
inline constexpr Creature kPenguin{
    "penguin 01.json", "penguin 01.atlas", 362, 433, 0.7f, 0.4f, "idle"};
inline constexpr Creature kSquirrel{"Rabbit.json", "Rabbit.atlas", 940,           223,
                                    1.1f,          0.39f,          "squirel_idle"};

// ---- The snowman's pieces -------------------------------------------------------------------

inline constexpr int kSnowballCount = 3;
inline constexpr const char* kSnowball = "Phase4_Snow_Snow_1.png";
/// The fixed screen base of the snowball place and the squirrel's path, added unscaled.
inline constexpr Point kBase{148, 131};
/// The snowball place: B + (553·fx, 131·fy − 50).
inline constexpr Point kSnowballPlace{553, 131};
inline constexpr float kSnowballPlaceDrop = 50;  // screen
inline constexpr Prop kGroundSnowA{"Phase4_Snow_snow_01.png", 303, 227};
inline constexpr const char* kGroundSnowA2 = "Phase4_Snow_snow_02.png";
inline constexpr Prop kGroundSnowB{"Phase4_Snow_snow_03.png", 303, 227};
inline constexpr Prop kSnowman{"Phase4_Snow_Snow Man1.png", 284, 104};  // bottom anchor
inline constexpr const char* kSnowmanLook = "Phase4_Snow_Snow Man%d.png";
inline constexpr int kSnowmanLooks = 4;
inline constexpr Prop kMeltingSnowman{"Snow_Melting_3.png", 284, 104};  // bottom anchor
inline constexpr const char* kMeltingFrame = "Snow_Melting_%d.png";
inline constexpr int kMeltingFrames = 6;
inline constexpr float kMeltingFrameSeconds = 0.5f, kMeltingFade = 3;

// ---- Timings --------------------------------------------------------------------------------

inline constexpr float kIdleEvery = 2.5f;
inline constexpr float kKeyBackAfter = 2;
inline constexpr float kEntryHintDelay = 0.5f;
inline constexpr Point kEntryHintOffset{-20, -60};  // screen, from the squirrel

/// Touch comes back after these pauses.
inline constexpr float kCatPause = 3.5f, kPenguinPause = 3.2f, kSquirrelPause = 2.5f;
inline constexpr float kSnowTapPause = 0.1f;

/// The dog: out for 8 s, a hop in place as it comes out, a walk of 100·fx to the left in 4 s.
inline constexpr float kDogOut = 8, kDogHop = 0.3f, kDogHopHeight = 50, kDogWalk = 4,
                       kDogWalkBy = -100;

/// The cat's slide: down 160·fy in 2 s, then in 0.5 s 0.5 fit bigger to (450, 184) at z 500,
/// a 0.5 s rest, off the bottom to (450, −284) in 0.5 s, and home at once.
inline constexpr float kCatDrop = -160, kCatDropSeconds = 2;
inline constexpr float kCatGrow = 0.5f, kCatLeapSeconds = 0.5f;
inline constexpr Point kCatLanding{450, 184};
inline constexpr Point kCatGone{450, -284};
inline constexpr int kCatSlideZ = 500;

/// The penguin's slide: down 140·fy in 2 s, then back at once.
inline constexpr float kPenguinDrop = -140, kPenguinDropSeconds = 2;

/// The squirrel answers only while its busy marker is idle; each step it takes starts this
/// wait on the marker.
inline constexpr float kSquirrelBusy = 0.4f;
/// A squirrel run: 1 s to B + (723·fx, 41·fy), 1 s to B + (764·fx, 74·fy).
inline constexpr Point kRunFirst{723, 41}, kRunSecond{764, 74};
inline constexpr float kRunLeg = 1;

/// Snowball 0 fades in after 0.3 s over 1.5 s; snowballs 2 and 1 rise 50·fy and 70·fy in 1 s.
inline constexpr float kBall0Wait = 0.3f, kBall0Fade = 1.5f;
inline constexpr float kBall2Rise = 50, kBall1Rise = 70, kBallRiseSeconds = 1;

inline constexpr float kFirstBurstDelay = 1.0f;  // at snowball 2, step 2
inline constexpr float kSnowBurstDelay = 0.1f;   // every burst after it
inline constexpr float kMeltAfter = 5;

/// Where the hint goes after steps 2 to 5, and the delay of each.
inline constexpr float kHintBall1Delay = 1.5f;
inline constexpr Point kHintAfterStep3{542, 127};  // B + (542·fx, 127·fy − 50)
inline constexpr float kHintAfterStep3Drop = 50;
inline constexpr Point kHintAfterStep4{550, 127};  // (148 + 550·fx, 30 + 127·fy)
inline constexpr Point kHintAfterStep4Base{148, 30};
inline constexpr Point kHintAfterStep5{60, 100};  // from the snowman, both times fx
inline constexpr float kHintSnowDelay = 0.2f, kHintSnowmanDelay = 0;

// ---- Sounds ---------------------------------------------------------------------------------

inline constexpr const char* kCarSound = "car sound.mp3";
inline constexpr const char* kStartLine = "TIME TO DO SOME ACTIVITY IN THE SNOW.mp3";
inline constexpr const char* kDogSound = "dog sound.mp3";
inline constexpr const char* kSliding = "sliding.mp3";
inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kSnowTap = "snow tap with car.mp3";
inline constexpr const char* kSnowmanLine = "LET'S MAKE A SNOW MAN .mp3";
inline constexpr const char* kEnjoyingLine = "THEY MUST BE ENJOYING .mp3";
/// The voice of a slide, by random mod 3: 0 "WONDERFUL", 1 "WOW THAT'S SO CUTE", 2 none.
inline constexpr std::array<const char*, 3> kSlideVoices{"WONDERFUL.mp3", "WOW THAT'S SO CUTE .mp3",
                                                         nullptr};

// ---- Idle life ------------------------------------------------------------------------------

/// Each idle timer queues one of these behind what plays (by random mod the count; a null
/// entry queues nothing).
inline constexpr std::array<const char*, 7> kSquirrelIdles{"squirel_idle_EB",
                                                           "squirel_looking_down_side_EB",
                                                           "squirel_looking_left_side_EB",
                                                           "squirel_looking_right_side_EB",
                                                           "squirel_looking_up_side_EB",
                                                           "squirel_movement_EB",
                                                           nullptr};
inline constexpr std::array<const char*, 8> kCatIdles{"cat_idle_EB",
                                                      "cat_idle_happy",
                                                      "cat_idle_happy_EB",
                                                      "cat_idle_looking_down_side_normal_EB",
                                                      "cat_idle_looking_left_side_normal_EB",
                                                      "cat_idle_looking_right_side_normal_EB",
                                                      "cat_idle_movement",
                                                      "cat_idle_sad"};
inline constexpr std::array<const char*, 5> kPenguinIdles{"down", "left", "idle_EB", "right",
                                                          "idle"};
inline constexpr const char* kSquirrelStart = "squirel_start_EB";
inline constexpr const char* kCatSleep = "cat_idle_movement_sleep";
inline constexpr const char* kDogWalkLoop = "walk";

// ---- The snowman chain ----------------------------------------------------------------------

/// The steps of the snowman chain, by what the next tap must land on.
enum Step : int {
    kRollFirst,   ///< squirrel: snowball 0 rolls in
    kRollSecond,  ///< squirrel: snowball 2 rises
    kRollThird,   ///< squirrel: snowball 1 rises, the snowman is announced
    kBall1,       ///< snowball 1: ground snow A
    kBall2,       ///< snowball 2 (or the hidden 1): ground snow A grows, B is coming
    kBall0,       ///< snowball 0 (or the hidden 2): the snowman is ready
    kSnowmanUp,   ///< the snowman: it shows, and changes its look on each tap
};

/// The snowballs whose box a tap of `step` may land on (-1: none), for steps 3 to 5.
constexpr std::array<int, 2> snowballsOfStep(int step) {
    switch (step) {
        case kBall1:
            return {1, -1};
        case kBall2:
            return {2, 1};
        case kBall0:
            return {0, 2};
        default:
            return {-1, -1};
    }
}

/// The look after `look` (1..4 shown as look + 1; after the fourth comes the first).
constexpr int nextSnowmanLook(int look) {
    return (look + 1) % kSnowmanLooks;
}

/// The visited flags a melting snowman stores: views 5 and 6 (the last two tiles of bunch 2).
inline constexpr std::array<int, 2> kViewsMarked{5, 6};

}  // namespace snow
