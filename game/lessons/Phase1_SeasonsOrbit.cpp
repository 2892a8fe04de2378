// The seasons lesson's orbit: the show at the start, the physics world, and the Earth dragged
// along the orbit a quarter at a time.
#include <box2d/box2d.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/physics/ShapeCache.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_SeasonsTimers.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace seasons;

namespace {

// Runs the opening show, then lets the child drag the Earth along the orbit. The show is a chain
// of timers: Orbit_Show, Orbit_Earth_Move, Orbit_Sky_Show and Set_Earth_Zorder each lead to the
// next. In play, pickUpEarth ties the Earth's body to the finger with a mouse joint, dragEarth
// moves the joint's target and checks the waypoints, and either releaseEarth or completeQuarter
// takes the joint away. Sprites are placed in points and bodies in metres, so positions are
// divided by kPointsPerMetre before they reach the world.
b2Vec2 metres(Vec2 points) {
    return {points.x / kPointsPerMetre, points.y / kPointsPerMetre};
}

}  // namespace

// ---- The world --------------------------------------------------------------------------------

void Phase1_Seasons::buildPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0, -10));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    b2BodyDef ground;
    ground.position = metres(fitted(kGroundBodyAt.x, kGroundBodyAt.y));
    groundBody = world->CreateBody(&ground);

    // With no type given, a body is static, so gravity moves neither the orbit nor the ground.
    b2BodyDef orbit;
    orbit.position = metres(orbitImage->getPosition());
    orbitBody = world->CreateBody(&orbit);
    auto& shapes = ShapeCache::instance();
    // An unusable file is logged by the cache; the Earth is then dragged without walls.
    const bool read = shapes.addShapesWithFile(kShapeFile);
    orbitHasWalls = read && shapes.addFixturesToBody(orbitBody, kOrbitBody);
    // Warns only when the file was read but lacks the body, as a failed read has its own log
    // entry.
    if (read && !orbitHasWalls)
        logWarning(kClassName, "%s: no body %s; the orbit has no walls", kShapeFile, kOrbitBody);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metres(earth->getPosition());
    // Disabled until it is picked up; an enabled dynamic body would fall under the world's
    // gravity.
    def.enabled = false;
    // A plain pointer back to the sprite; the body doesn't own it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(earth);
    earthBody = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kEarthRadiusOfWidth * earthWidth_ / kPointsPerMetre;
    b2FixtureDef fixture;
    // The fixture takes a copy of the shape, so a local circle is enough.
    fixture.shape = &circle;
    fixture.density = 1;
    fixture.filter.categoryBits = 1;
    earthBody->CreateFixture(&fixture);
}

void Phase1_Seasons::destroyJoint() {
    if (!mouseJoint) return;
    world->DestroyJoint(mouseJoint);
    // Clearing the pointer makes a second call do nothing and tells dragEarth that no drag is
    // under way.
    mouseJoint = nullptr;
}

// ---- The show ---------------------------------------------------------------------------------

void Phase1_Seasons::Orbit_Show() {
    Vocal_Text();
    orbitImage->setOpacity(255);
    for (Sprite* moon : moons) {
        auto phases = Animation::create();
        for (int i = 1; i <= kMoonFrames; ++i)
            phases->addSpriteFrameWithFile(getFormatedString(kMoonFormat, i));
        // The frames run forward, then backward, so the loop has no jump: three frames would play
        // as 1, 2, 3, 3, 2, 1.
        for (int i = kMoonFrames; i >= 1; --i)
            phases->addSpriteFrameWithFile(getFormatedString(kMoonFormat, i));
        phases->setDelayPerUnit(kMoonFrameSeconds);
        moon->runAction(RepeatForever::create(Animate::create(phases)));
        // The offsets end 40 to the right and the second step moves 40 back, so the moon doesn't
        // drift from loop to loop. It fades out in the first 0.1 s of the 2 s return, which is
        // therefore hardly seen; one round lasts 4.5 s.
        const std::vector<Vec2> wiggle{{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}};
        moon->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(CardinalSplineBy::create(2.5f, wiggle, 0), FadeTo::create(0.2f, 255)),
            Spawn::create(MoveBy::create(2, {-40, 0}), FadeTo::create(0.1f, 0)))));
    }
    flow::once(*this, kOrbitEarthMove, 0.5f);
}

void Phase1_Seasons::Orbit_Earth_Move() {
    std::vector<Vec2> path;
    for (const Vec2& p : kTrip)
        path.push_back(fitted(p.x, p.y));
    // The travelling sprite makes the whole trip, then gives way to the real Earth. Until that
    // moment pickUpEarth refuses, because it needs a visible Earth.
    travellingEarth->runAction(
        Sequence::create(CardinalSplineTo::create(kTripSeconds, path, 0, SplinePath::Closed),
                         Hide::create(), CallFunc::create([this] { earth->setVisible(true); })));
    flow::once(*this, kOrbitSkyShow, 4);
    // Replaces whatever closing time startLine set for the caption, counting from the start of the
    // trip.
    flow::restartOnce(*this, kHideLabel, kLineOneCloses);
}

void Phase1_Seasons::Orbit_Sky_Show() {
    daySky->runAction(FadeTo::create(1.5f, 0));
    // The picture is changed while the sky is transparent. Fading out and in takes 0.5 + 1.5 = 2
    // s, so the Earth comes in front of the orbit about half a second later.
    topSky->runAction(Sequence::create(FadeTo::create(0.5f, 0), ImageChange::create(kDarkTopSky),
                                       FadeTo::create(1.5f, 255)));
    reorderChild(earth, kOrbitZ - 1);
    earthInFront = true;
    flow::once(*this, kSetEarthZorder, 2.5f);
}

void Phase1_Seasons::Set_Earth_Zorder() {
    reorderChild(earth, earthInFront ? kOrbitZ + 1 : kOrbitZ - 1);
    orbitReady = true;
}

// ---- The drag ---------------------------------------------------------------------------------

bool Phase1_Seasons::pickUpEarth() {
    // Outside quarters 1 to 4 there is nothing to drag; completeQuarter relies on this to lock the
    // Earth.
    if (orbitQuarter < 1 || orbitQuarter > 4 || !earth->isVisible()) return false;
    if (!flow::contains(earth, touchPoint)) return false;
    destroyJoint();
    earthBody->SetEnabled(true);
    b2MouseJointDef def;
    def.bodyA = groundBody;
    def.bodyB = earthBody;
    // The joint starts at the body's own position, so the Earth isn't jerked when it is picked up.
    def.target = earthBody->GetPosition();
    def.maxForce = kJointMaxForce;
    // Turns a frequency and a damping ratio into the stiffness and damping the joint expects,
    // using the masses of the bodies.
    b2LinearStiffness(def.stiffness, def.damping, kJointFrequency, kJointDamping, groundBody,
                      earthBody);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    earthBody->SetAwake(true);
    orbitReady = true;
    return true;
}

void Phase1_Seasons::dragEarth() {
    if (!mouseJoint) return;
    const int q = orbitQuarter;
    // When the finger leaves the quarter's region, the target stays at the last accepted point and
    // the Earth waits there.
    if (inQuarterRegion(q, designOf(touchPoint))) mouseJoint->SetTarget(metres(touchPoint));
    flow::cancel(*this, kIdleMode);
    if (!orbitReady || q < 1 || q > 4) return;
    const Quarter& quarter = kQuarters[static_cast<size_t>(q - 1)];
    for (int tag = quarter.first; tag <= quarter.last; ++tag) {
        if (!flow::meets(waypoints[static_cast<size_t>(tag)], earth)) continue;
        // Counts overlaps, not distinct waypoints: resting on one while the finger moves adds a
        // hit each time.
        if (++waypointHits == kSoundEveryHits) {
            playEffectOnce(kDragSound);
            waypointHits = 0;
        }
        crossFade(q, tag);
        // Quarter 2 takes the Earth behind the orbit and quarter 4 brings it back in front;
        // quarter 3 keeps the order quarter 2 set.
        if (q == 2) earthInFront = false;
        if (q == 4) earthInFront = true;
        if (q >= 2) reorderChild(earth, earthInFront ? kOrbitZ + 1 : kOrbitZ - 1);
        if (tag == quarter.last) {
            completeQuarter(q);
            // Leaves at once, because completeQuarter has just removed the joint and closed the
            // quarter this loop is working on.
            return;
        }
    }
}

void Phase1_Seasons::releaseEarth() {
    // After a completed quarter orbitReady is already false, so lifting the finger doesn't start a
    // reminder.
    if (!orbitReady) return;
    if (openedQuarter != 0 && !releasedSinceOpen) {
        // The first let-go after the drag opened brings the line back at once.
        releasedSinceOpen = true;
        flow::restartEvery(*this, kIdleMode, 0);
    } else if (orbitQuarter >= 1 && orbitQuarter <= 4) {
        // Later let-goes re-arm the usual reminder, so a child who stops half-way still hears it.
        flow::restartEvery(*this, kIdleMode, kIdleTick);
    }
    orbitReady = false;
    destroyJoint();
    earthBody->SetEnabled(false);
}

void Phase1_Seasons::completeQuarter(int q) {
    const Vec2 end =
        waypoints[static_cast<size_t>(kQuarters[static_cast<size_t>(q - 1)].last)]->getPosition();
    destroyJoint();
    earthBody->SetEnabled(false);
    // Body and sprite are set to the same point, since the next pick-up takes its joint target
    // from the body.
    earthBody->SetTransform(metres(end), 0);
    earth->setPosition(end);
    // Locks the drag until a line whose row names a quarter opens the next one.
    orbitQuarter = kNoQuarter;
    orbitReady = false;
    openedQuarter = 0;
    flow::cancel(*this, kIdleMode);
    particles->ResetParticle(false, end, 0);
    switch (q) {
        case 1:
            setSceneryOpacity(kSpringCrown, 0);
            Unschedule_Vocal_Rpeat();
            flow::restartOnce(*this, kVocalText, 1);
            break;
        case 2:
            setTouchOff();
            flow::once(*this, kWinter, 0.2f);
            break;
        case 3:
            setTouchOff();
            flow::once(*this, kSpringStart, 0.2f);
            break;
        case 4:
            for (Scenery l : kSummerLayers)
                forLayer(l, [](Sprite* s) { s->runAction(FadeTo::create(kSummerFade, 255)); });
            Unschedule_Vocal_Rpeat();
            // Vocal_Text advances from here, so the line spoken is the one nextLine gives after
            // 15, whichever was current.
            lineNumber = 15;
            Vocal_Text();
            break;
        default:
            break;
    }
}
