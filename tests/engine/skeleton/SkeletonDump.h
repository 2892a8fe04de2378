// A canonical text dump of loaded skeleton data, for telling two reads of one file apart.
//
// Everything the data holds is written out: bones, slots, skins with every attachment's
// fields, events, and per animation every timeline's kind, target, keys and its values
// sampled at each key and at many points between keys (which pins the curves down), plus
// what the attachment, draw-order and event timelines do to a skeleton at every key time of
// the animation and on a fine grid. Floats are written in hexadecimal, exactly.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace skeleton_test {

// One instance makes one dump: of calls write, which walks the data section by section in a fixed
// order, and the text is gathered in out_ by put and its helpers. Equal data therefore gives equal
// text, and two dumps can be compared as plain strings.
class SkeletonDump {
  public:
    // A null handle gives a line of its own, so a failed read can be compared like a good one.
    static std::string of(const engine::Ptr<engine::SkeletonData>& data) {
        SkeletonDump d;
        if (!data) return "null\n";
        d.write(data);
        return d.out_;
    }

  private:
    // The attribute lets the compiler check arguments against the format; it counts from 2 because
    // the hidden this is argument 1. One call adds at most 511 characters, so long lists are
    // written with a call per element.
    void put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buf[512];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, which can exceed the buffer;
        // the minimum keeps append within what was really written.
        out_.append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
    }
    // The count comes first, so arrays of different length differ at once, and an empty one still
    // leaves a trace.
    void floats(const char* label, const float* v, size_t n) {
        put(" %s[%zu]", label, n);
        for (size_t i = 0; i < n; ++i)
            put(" %a", double(v[i]));
    }
    void color(const char* label, const engine::Color4F& c) {
        put(" %s=%a,%a,%a,%a", label, double(c.r), double(c.g), double(c.b), double(c.a));
    }

    // Enum values are written as integers, and names in quotes so that an empty name stays
    // visible. Sections follow the containers' own order, so a change of order alone also changes
    // the dump.
    void write(const engine::Ptr<engine::SkeletonData>& data) {
        const engine::SkeletonData& d = *data;
        put("file %s version '%s' box %a %a %a %a\n", d.fileName().c_str(), d.version().c_str(),
            double(d.x), double(d.y), double(d.width), double(d.height));
        for (const engine::BoneData& b : d.bones())
            put("bone %d '%s' parent %d len %a x %a y %a rot %a scale %a %a shear %a %a mode %d\n",
                b.index, b.name.c_str(), b.parent, double(b.length), double(b.x), double(b.y),
                double(b.rotation), double(b.scaleX), double(b.scaleY), double(b.shearX),
                double(b.shearY), int(b.mode));
        for (const engine::SlotData& s : d.slots()) {
            put("slot %d '%s' bone %d attachment '%s' blend %d", s.index, s.name.c_str(), s.bone,
                s.attachment.c_str(), int(s.blend));
            color("color", s.color);
            put("\n");
        }
        for (const auto& skin : d.skins()) {
            // The default skin is recognised by identity, not by its name.
            put("skin '%s'%s\n", skin->name().c_str(),
                skin.get() == d.defaultSkin() ? " default" : "");
            // Runs one index beyond the last slot, so entries filed under that index are written
            // too.
            for (size_t slot = 0; slot < d.slots().size() + 1; ++slot)
                for (const auto& [placeholder, a] : skin->slotEntries(int(slot))) {
                    put(" slot %zu '%s':", slot, placeholder.c_str());
                    attachment(a.get());
                }
        }
        for (const engine::EventData& e : d.events())
            put("event '%s' int %d float %a string '%s' audio '%s' volume %a balance %a\n",
                e.name.c_str(), e.intValue, double(e.floatValue), e.stringValue.c_str(),
                e.audio.c_str(), double(e.volume), double(e.balance));
        for (const auto& a : d.animations())
            animation(data, *a);
    }

    // The checks are separate ifs, not a chain, because one object can match more than one of
    // these types and then gets the fields of each. A type that matches none is written with its
    // type number and name alone.
    void attachment(const engine::Attachment* a) {
        if (!a) {
            put(" null\n");
            return;
        }
        put(" type %d name '%s'", int(a->type()), a->name().c_str());
        if (auto* t = dynamic_cast<const engine::TexturedAttachment*>(a)) {
            // A dash marks a region that isn't set, so it can't be mistaken for an empty name.
            put(" path '%s' region '%s'", t->path.c_str(),
                t->region ? t->region->name.c_str() : "-");
            color("color", t->color);
        }
        if (auto* r = dynamic_cast<const engine::RegionAttachment*>(a)) {
            const float f[] = {r->x, r->y, r->rotation, r->scaleX, r->scaleY, r->width, r->height};
            floats("fields", f, 7);
            floats("offsets", r->offsets, 8);
            floats("uvs", r->uvs, 8);
        }
        if (auto* m = dynamic_cast<const engine::MeshAttachment*>(a)) {
            // The deform source is written by name only; its own fields aren't followed from here.
            put(" vertexCount %d hull %d deformSource '%s'", m->vertexCount, m->hullLength,
                m->deformSource ? m->deformSource->name().c_str() : "-");
            floats("vertices", m->vertices.data(), m->vertices.size());
            put(" bones[%zu]", m->bones.size());
            for (int b : m->bones)
                put(" %d", b);
            floats("regionUVs", m->regionUVs.data(), m->regionUVs.size());
            floats("uvs", m->uvs.data(), m->uvs.size());
            put(" triangles[%zu]", m->triangles.size());
            for (uint16_t t : m->triangles)
                put(" %u", unsigned(t));
        }
        put("\n");
    }

    // Writes the events, gathers the probe times, then samples each timeline. Curve timelines
    // choose their own sample times from their keys; the others are applied at the probe times.
    void animation(const engine::Ptr<engine::SkeletonData>& data,
                   const engine::SkeletonAnimation& a) {
        put("animation '%s' duration %a timelines %zu\n", a.name().c_str(), double(a.duration()),
            a.timelines().size());
        std::vector<const engine::SkeletonEvent*> events;
        // The range is unbounded on both sides, so no event is left out for lying at time 0 or
        // past the duration.
        a.events().collect(-std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity(), events);
        for (const engine::SkeletonEvent* e : events)
            put(" event '%s' at %a int %d float %a string '%s' volume %a balance %a\n",
                e->name().c_str(), double(e->time), e->intValue, double(e->floatValue),
                e->stringValue.c_str(), double(e->volume), double(e->balance));

        // Probe times: every curve key, every timeline's end, and a fine grid.
        std::vector<float> probes = {0};
        for (const auto& t : a.timelines()) {
            probes.push_back(t->lastKeyTime());
            if (auto* c = dynamic_cast<const engine::CurveTimeline*>(t.get()))
                for (size_t k = 0; k < c->keyCount(); ++k)
                    probes.push_back(c->keyTime(k));
        }
        // Gives 65 evenly spaced times with both ends included; for a duration of 2 s they are
        // 0.03125 s apart. A duration of 0 gives 65 zeros, which the step below folds into one.
        for (int i = 0; i <= 64; ++i)
            probes.push_back(a.duration() * float(i) / 64.0f);
        // unique only drops neighbours that are equal, so the times must be sorted first. Times
        // that differ in the last bit are both kept.
        std::sort(probes.begin(), probes.end());
        probes.erase(std::unique(probes.begin(), probes.end()), probes.end());

        // Shared by the animation's timelines, so each use has to put back the setup pose before
        // applying anything.
        engine::Skeleton skeleton(data);
        for (const auto& t : a.timelines()) {
            if (auto* c = dynamic_cast<const engine::CurveTimeline*>(t.get())) {
                curveTimeline(skeleton, *c);
                continue;
            }
            const bool attachments = dynamic_cast<const engine::AttachmentTimeline*>(t.get());
            put(" %s ends %a:", attachments ? "attachments" : "draw order",
                double(t->lastKeyTime()));
            for (float time : probes) {
                // Without this reset a probe would also show what the previous time had left in
                // the slots.
                skeleton.setSlotsToSetupPose();
                t->apply(skeleton, time, 1, true);
                put(" @%a", double(time));
                // Slots are visited in draw order. An attachment timeline shows the name in each
                // slot, with a dash for an empty one; otherwise the slot indices show the order
                // itself.
                for (const engine::Slot* s : skeleton.drawOrder()) {
                    if (attachments) {
                        const engine::Attachment* shown = s->getAttachment();
                        put(" %s", shown ? shown->name().c_str() : "-");
                    } else {
                        put(" %d", s->getIndex());
                    }
                }
            }
            put("\n");
        }
    }

    // Samples the raw curve and, at the same times, the pose it produces, so a difference in
    // either shows. A curve that is neither for a bone nor for a slot colour is labelled as
    // deform.
    void curveTimeline(engine::Skeleton& skeleton, const engine::CurveTimeline& c) {
        if (auto* b = dynamic_cast<const engine::BoneTimeline*>(&c))
            put(" bone timeline bone %d property %d", b->bone(), int(b->property()));
        else if (dynamic_cast<const engine::SlotColorTimeline*>(&c))
            put(" colour timeline");
        else
            put(" deform timeline");
        put(" keys %zu:", c.keyCount());
        for (size_t k = 0; k < c.keyCount(); ++k) {
            const float t0 = c.keyTime(k);
            // The last key has no successor, so its span is 0 and it is sampled once.
            const float t1 = k + 1 < c.keyCount() ? c.keyTime(k + 1) : t0;
            put(" @%a", double(t0));
            for (int step = 0; step < (k + 1 < c.keyCount() ? 20 : 1); ++step) {
                // Step 20 is left out because it is the next key's step 0. Keys at 0 s and 1 s
                // give 0, 0.05 and so on up to 0.95, then 1: 21 samples in total.
                const float time = t0 + (t1 - t0) * float(step) / 20.0f;
                // Zeroed each time, so channels that the timeline doesn't fill print as 0 and not
                // as leftover memory.
                float v[4] = {};
                c.sampleAll(time, v);
                put(" %a,%a,%a,%a", double(v[0]), double(v[1]), double(v[2]), double(v[3]));
                pose(skeleton, c, time);
            }
        }
        if (auto* d = dynamic_cast<const engine::DeformTimeline*>(&c))
            for (size_t k = 0; k < c.keyCount(); ++k) {
                // The cast is there to reach offsets from a const timeline; the values are only
                // read.
                const std::vector<float>& o = const_cast<engine::DeformTimeline*>(d)->offsets(k);
                floats("offsets", o.data(), o.size());
            }
        put("\n");
    }

    /// What applying the timeline alone at `time` does to a skeleton in its setup pose.
    void pose(engine::Skeleton& skeleton, const engine::CurveTimeline& c, float time) {
        // A deform timeline matches neither branch and adds nothing here; curveTimeline writes its
        // offsets key by key.
        if (auto* b = dynamic_cast<const engine::BoneTimeline*>(&c)) {
            skeleton.setBonesToSetupPose();
            b->apply(skeleton, time, 1, true);
            const engine::Bone& bone = skeleton.bones()[size_t(b->bone())];
            put(" [%a %a %a %a %a %a %a]", double(bone.getX()), double(bone.getY()),
                double(bone.getRotation()), double(bone.getScaleX()), double(bone.getScaleY()),
                double(bone.getShearX()), double(bone.getShearY()));
        } else if (dynamic_cast<const engine::SlotColorTimeline*>(&c)) {
            skeleton.setSlotsToSetupPose();
            c.apply(skeleton, time, 0.5f, true);  // half-way, so the setup colour shows too
            // Only slots whose colour has left the setup value are written, which shows which slot
            // the timeline acts on. A key equal to the setup colour writes nothing.
            for (const engine::Slot& s : skeleton.slots())
                if (s.getColor() != s.data().color) {
                    put(" [%d", s.getIndex());
                    color("", s.getColor());
                    put("]");
                }
        }
    }

    std::string out_;
};

}  // namespace skeleton_test
