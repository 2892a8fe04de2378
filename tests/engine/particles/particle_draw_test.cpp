// What a particle system hands the renderer: one batch of quads per frame, placed by its
// position type and drawn through the node's transform, colour and opacity.
#include <gtest/gtest.h>

#include "ParticleStage.h"
#include "engine/base/Random.h"

using engine::BlendFunc;
using engine::Random;
using particle_test::Color4B;
using particle_test::ParticleSystem;
using particle_test::Stage;
using particle_test::stillEmitter;
using particle_test::Vec2;
using PositionType = engine::ParticleSystem::PositionType;

namespace {

// Runs particle systems in a live scene for a few frames and checks the batch that reaches the
// recording renderer. Each test builds its emitter from stillEmitter, sets the node up before the
// first frame, and then reads the record at index 0. Because the particles neither move nor die
// during a test, the expected corners can be worked out by hand.
TEST(ParticleDraw, OneBatchPerSystemWithItsZTextureAndBlend) {
    Stage stage;
    auto config = stillEmitter(60, 1000, 10);
    config.blend = BlendFunc::additive();
    ParticleSystem* busy = stage.add(ParticleSystem::createWithConfig(config));
    busy->setGlobalZOrder(5);
    ParticleSystem* idle = stage.add(ParticleSystem::createWithConfig(config));
    idle->stopSystem();
    stage.h.advance(0.5);

    ASSERT_EQ(stage.renderer.records().size(), 1u) << "a system with no particles draws nothing";
    const auto& batch = stage.renderer.records()[0];
    EXPECT_EQ(particle_test::quadCount(batch), 30u);
    ASSERT_EQ(batch.indices.size(), 180u);
    // 60 per second for 0.5 s gives 30 quads and 30 · 6 = 180 indices. The last quad starts at
    // vertex 29 · 4 = 116, and its two triangles share the edge 117 to 118.
    const std::vector<uint16_t> lastQuad(batch.indices.end() - 6, batch.indices.end());
    EXPECT_EQ(lastQuad, (std::vector<uint16_t>{116, 117, 118, 118, 117, 119}));
    EXPECT_EQ(batch.globalZ, 5.0f);
    EXPECT_EQ(batch.blend, BlendFunc::additive());
    EXPECT_EQ(batch.texture, busy->getTexture());
    EXPECT_TRUE(busy->getTexture()->isPlaceholder()) << "no image given: the soft dot";

    auto leaf = engine::Texture::createFromPixels(1, 1, {0, 255, 0, 255}, "leaf.png");
    busy->setTexture(leaf);
    stage.h.frames(1);
    EXPECT_EQ(stage.renderer.records().at(0).texture, leaf.get());
    busy->setTexture(nullptr);
    stage.h.frames(1);
    EXPECT_TRUE(stage.renderer.records().at(0).texture->isPlaceholder());
}

TEST(ParticleDraw, QuadFollowsSizeSpinScaleColourAndOpacity) {
    Stage stage;
    auto config = stillEmitter(60, 1, 10);
    config.startSpin = config.endSpin = 90;  // clockwise: the sprite's top faces +x
    config.startColor = config.endColor = {1, 0.5f, 0, 1};
    config.posVar = {10, 0};
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
    s->setPosition(100, 100);
    s->setScale(2, 0.5f);
    s->setOpacity(128);
    // Birth takes its random numbers in this order, even where the variance is zero, so they must
    // be queued before the frame that creates the particle.
    for (uint32_t r : {0x80000000u, 0xFFFFFFFFu, 0x80000000u})  // life, x = +10, y = 0
        Random::queue(r);
    stage.h.frames(1);

    const auto& batch = stage.renderer.records().at(0);
    ASSERT_EQ(particle_test::quadCount(batch), 1u);
    // Corner 0 starts at (-5, -5), turns clockwise to (-5, 5), scales to (-10, 2.5) and lands at
    // (110, 102.5). Spin has to come before the node's scale: the other order would give a box 5
    // wide and 20 high.
    struct Corner {
        Vec2 position, texCoord;
    };
    // Centre (100 + 2·10, 100); half side 5 scaled to 10 across x and 2.5 across y.
    constexpr Corner kCorners[] = {{{110, 102.5f}, {0, 1}},
                                   {{110, 97.5f}, {1, 1}},
                                   {{130, 102.5f}, {0, 0}},
                                   {{130, 97.5f}, {1, 0}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(batch.vertices[i].position.x, kCorners[i].position.x, 1e-3) << i;
        EXPECT_NEAR(batch.vertices[i].position.y, kCorners[i].position.y, 1e-3) << i;
        EXPECT_EQ(batch.vertices[i].texCoord, kCorners[i].texCoord) << i;
        // Green is 0.5 · 255 = 127.5, rounded up. The opacity of 128 reaches alpha alone and does
        // not darken the colour.
        EXPECT_EQ(batch.vertices[i].color, Color4B(255, 128, 0, 128)) << i;
    }
}

struct PlaceCase {
    PositionType type;
    Vec2 drawnAt;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FollowsThePositionType) {
    Stage stage;
    auto parent = engine::Node::create();
    parent->setPosition(0, 20);
    stage.scene->addChild(parent);
    ParticleSystem* s =
        stage.add(ParticleSystem::createWithConfig(stillEmitter(60, 1, 10)), parent.get());
    s->setPositionType(GetParam().type);
    s->setPosition(100, 100);
    stage.h.frames(1);  // the one particle is born at (100, 120) in the world

    // The parent moves in y alone (+30) and the system in x alone (+200), so each axis shows which
    // movement reached the particle. The pool of one keeps quad 0 the same particle.
    parent->setPosition(0, 50);
    s->setPosition(300, 100);
    stage.h.frames(1);
    const Vec2 at = particle_test::quadCentre(stage.renderer.records().at(0), 0);
    EXPECT_NEAR(at.x, GetParam().drawnAt.x, 1e-3);
    EXPECT_NEAR(at.y, GetParam().drawnAt.y, 1e-3);
}

// The enum value is the index, so the names must stay in enumerator order.
std::string typeName(const ::testing::TestParamInfo<PlaceCase>& info) {
    constexpr const char* kNames[] = {"Free", "Relative", "Grouped"};
    return kNames[static_cast<int>(info.param.type)];
}

INSTANTIATE_TEST_SUITE_P(Types, Placement,
                         ::testing::Values(PlaceCase{PositionType::Free, {100, 120}},
                                           PlaceCase{PositionType::Relative, {100, 150}},
                                           PlaceCase{PositionType::Grouped, {300, 150}}),
                         typeName);

}  // namespace
