// Stage 4: the plant grows on its own (roots, stem, leaves or bud or trunk) while the water
// rises in it, shown by arrows.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"

using namespace engine;
using namespace garden;

void Phase1_View1::growthStart() {
    AudioEngine::instance().stopEffect(pourSound);
    pouring = false;
    AudioEngine::instance().playEffect("P1_Lplant grow.mp3");
    lines.say(5, flow::after(0.5f));
    // The particle system may not exist, hence the test. Stopping it ends new drops, while those
    // already in the air live out their time.
    if (water) water->stopSystem();
    stage.enter(kStageYoungPlant);
    seed->runAction(FadeOut::create(4));
    switch (chosenPlant) {
        case kLily:
            Pinkflower_Tree();
            break;
        case kSunflower:
            Sunflower_Tree();
            break;
        case kOrange:
            Orange_Tree();
            break;
        default:
            break;
    }
}

void Phase1_View1::Pinkflower_Tree() {
    roots->runAction(ScaleTo::create(6, fx_, fy_));
    // Two steps of 3 s bring the stem to full size together with the roots, at 6 s.
    lilyStem->runAction(
        Sequence::create(ScaleTo::create(3, 0.6f * fx_, 0.6f * fy_), ScaleTo::create(3, fx_, fy_)));
    for (size_t i = 0; i < lilyLeaves.size(); ++i) {
        // Wait and growth time come from the table row with the leaf's index, so the table needs a
        // row for each leaf.
        std::vector<Ptr<FiniteTimeAction>> steps{
            DelayTime::create(kLilyLeafGrowth[i].wait),
            ScaleTo::create(kLilyLeafGrowth[i].grow, fx_, fy_)};
        // The arrows start when the second leaf is fully grown, as the call is the last step of
        // its sequence.
        if (i == 1) steps.push_back(CallFunc::create([this] { PinkFlower_ArrowMoving(); }));
        lilyLeaves[i]->runAction(Sequence::create(steps));
    }
    // The character leaves to the right after 14 s, and GirlWithBasket follows only once the 0.5 s
    // walk is over.
    character->runAction(Sequence::create(
        DelayTime::create(14), MoveTo::create(0.5f, {1200 * fx_, character->getPositionY()}),
        CallFunc::create([this] { GirlWithBasket(); })));
}

void Phase1_View1::Sunflower_Tree() {
    // Touch stays off until the bud's last step: 6 + 0.2 + 1 + 1.5 = 8.7 s.
    setTouchOff();
    roots->runAction(Sequence::create(ScaleTo::create(3, 0.3f * fx_, 0.3f * fy_),
                                      DelayTime::create(1), ScaleTo::create(2, fx_, fy_)));
    sunflowerStem->runAction(Sequence::create(ScaleTo::create(3, 0.7f * fx_, 0.3f * fy_),
                                              ScaleTo::create(3, 0.8f * fx_, 0.8f * fy_)));
    // The 6 s wait matches the roots (3 + 1 + 2) and the stem (3 + 3), so the bud opens on a
    // finished stem. Change these times together.
    bud->runAction(Sequence::create(
        DelayTime::create(6), ScaleTo::create(0.2f, 0.5f * fx_, 0.5f * fy_),
        ScaleTo::create(1, fx_, fy_), DelayTime::create(1.5f), CallFunc::create([this] {
            SunFlowerLeaf_Effect();
            lines.say(6);
            Touch_Enable();
        })));
}

void Phase1_View1::Orange_Tree() {
    roots->runAction(Sequence::create(ScaleTo::create(3, 0.3f * fx_, 0.3f * fy_),
                                      DelayTime::create(1), ScaleTo::create(2, fx_, fy_)));
    orangeTrunk->runAction(Sequence::create(ScaleTo::create(3, 0.7f * fx_, 0.3f * fy_),
                                            DelayTime::create(1), ScaleTo::create(2, fx_, fy_),
                                            DelayTime::create(6), CallFunc::create([this] {
                                                lines.say(6);
                                                Touch_Enable();
                                            })));
    // The crown reaches its 0.6 size while hidden, so this growth is not seen.
    orangeCrown->setVisible(false);
    orangeCrown->runAction(ScaleTo::create(3, 0.6f * fx_, 0.6f * fy_));
}

void Phase1_View1::PinkFlower_ArrowMoving() {
    const float baseY = kArrowBaseY[static_cast<size_t>(plantIndex(chosenPlant))];
    // Three batches of ten rising arrows, the later ones 1.5 s and 3 s behind.
    for (size_t i = 0; i < arrows.size(); ++i) {
        const float x = kArrowColumns[i % kArrowColumns.size()];
        // Arrows fill the columns row by row, and each odd row ends 40 lower than the even ones.
        const float y = baseY - ((i / kArrowColumns.size()) % 2 ? 40.0f : 0.0f);
        // Integer division gives the batch: arrow 23 is in batch 2 and waits 3 s.
        const float wait = 1.5f * static_cast<float>(i / 10);
        Sprite* arrow = arrows[i];
        // The arrows are reused on a later run, and the last fade left them at zero opacity, so
        // actions, opacity and place are all reset.
        arrow->stopAllActions();
        arrow->setOpacity(255);
        arrow->setPosition(kOffscreen);
        arrow->runAction(Sequence::create(DelayTime::create(wait), Place::create(at(x, y - 100)),
                                          MoveTo::create(1, at(x, y)), FadeOut::create(0.5f)));
    }
    // Pink arrows run up the roots from both sides.
    struct Path {
        Vec2 from, corner, to;
        float turn;
        bool mirrored;
    };
    constexpr std::array<Path, 2> kPaths{{
        {{427, 163}, {512, 163}, {512, 214}, -90, false},
        {{652, 163}, {542, 163}, {542, 214}, 90, true},
    }};
    for (size_t side = 0; side < kPaths.size(); ++side) {
        const Path& path = kPaths[side];
        for (size_t j = 0; j < 10; ++j) {
            // The left path uses arrows 0 to 9 and the right one 10 to 19, so pinkArrows must hold
            // at least 20.
            Sprite* arrow = pinkArrows[side * 10 + j];
            arrow->stopAllActions();
            arrow->setOpacity(255);
            // RotateBy adds to the present angle; without this reset a second run would turn a
            // left arrow from -90 to -180.
            arrow->setRotation(0);
            arrow->setFlippedX(path.mirrored);
            arrow->setPosition(kOffscreen);
            // An arrow travels for 1.5 s, and a new one starts every 0.5 s, so about three are
            // under way on each side. The tenth starts at 4.5 s and is gone at 6 s.
            arrow->runAction(
                Sequence::create(DelayTime::create(0.5f * static_cast<float>(j)),
                                 Place::create(at(path.from.x, path.from.y)),
                                 MoveTo::create(0.5f, at(path.corner.x, path.corner.y)),
                                 Spawn::create(MoveTo::create(0.5f, at(path.to.x, path.to.y)),
                                               RotateBy::create(0.5f, path.turn)),
                                 FadeOut::create(0.5f)));
        }
    }
    if (chosenPlant == kLily) {
        flow::once(*this, timers::kTouchEnable, 8);
        lines.say(6, flow::after(8));
    }
}

void Phase1_View1::SunFlowerLeaf_Effect() {
    Sprite* leaf = sunflowerLeaves[Random::randomModulo(3)];
    // The chain of pulses ends when it draws a leaf wider than 0.5. A pulse itself peaks at 0.3
    // and so cannot end it.
    if (leaf->getScaleX() > 0.5f) return;
    leaf->runAction(Sequence::create(ScaleTo::create(0.2f, 0.3f), ScaleTo::create(0.2f, 0.2f),
                                     CallFunc::create([this] { SunFlowerLeaf_Effect(); })));
}
