// The physics shape file (a plist of bodies and their fixtures).
#include <box2d/box2d.h>

#include "engine/data/Plist.h"
#include "engine/physics/ShapeCache.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::PlistResult r = engine::parsePlist(fuzz::text(data, size), "fuzz.plist");
    if (!r.ok()) return 0;
    engine::ShapeCache cache;
    if (!cache.addShapes(r.value, "fuzz.plist")) return 0;
    for (const auto& [name, entry] : r.value.getDict("bodies").members()) {
        const engine::ShapeCache::Body* body = cache.body(name);
        if (!body) continue;
        for (const auto& fixture : body->fixtures)
            for (const auto& polygon : fixture.polygons)
                fuzz::check(!polygon.empty());
        (void)cache.anchorPointForShape(name);
        // What a scene does with it: the fixtures on a body in a world.
        b2World world(b2Vec2(0, -10));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* b = world.CreateBody(&def);
        fuzz::check(cache.addFixturesToBody(b, name));
        world.Step(1.0f / 60, 8, 3);
    }
    return 0;
}
