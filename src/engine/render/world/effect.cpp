/*
 * Turns the lines of an asset block into an `Effect`. `Effect::Read` starts `ReadLines` with an
 * empty palette at depth 0, which walks the lines in order and picks a reader by the first word. A
 * `use` line goes back into `ReadLines` with another block but the same `Effect`, so emitters and
 * sounds pile up, while a later `flight` or `beam` line replaces what an earlier one set.
 */
#include "engine/render/world/effect.h"

#include "engine/assets/textures.h"

namespace veyrun::engine {
namespace {

using Emitter = Effect::Emitter;
// `Read` begins at depth 0 and each `use` goes one deeper, so seven blocks may nest below the
// first. A `use` met at depth 7 fails, which ends a chain that leads back to itself.
constexpr int MaxNesting = 6;

constexpr std::pair<std::string_view, float Emitter::*> NumberOptions[] = {
    {"n", &Emitter::Count},         {"delay", &Emitter::Delay},   {"for", &Emitter::Seconds},
    {"ring", &Emitter::Ring},       {"spread", &Emitter::Spread}, {"out", &Emitter::Outward},
    {"gravity", &Emitter::Gravity}, {"drag", &Emitter::Drag},     {"spin", &Emitter::Spin},
    {"orbit", &Emitter::Orbit},     {"sway", &Emitter::Sway},     {"pulse", &Emitter::Pulse},
    {"stretch", &Emitter::Stretch}, {"tall", &Emitter::Tall},     {"vary", &Emitter::SizeVariety}};
constexpr std::pair<std::string_view, bool Emitter::*> Switches[] = {
    {"flat", &Emitter::Flat}, {"overlay", &Emitter::Overlay}, {"trail", &Emitter::Trail}, {"warm", &Emitter::Warm}};

// For `light` both `Model` and `Sprite` stay unset, which is how `DrawParticle` knows a light.
void ReadLook(Emitter& emitter, AssetWord look) {
    if (look.Text.starts_with("model:"))
        emitter.Model = RequireAsset<Model>(look);
    else if (look != "light")
        emitter.Sprite = RequireTexture(look, "picture:fx/");
}

Emitter ReadEmitter(const AssetLine& line, const Palette& palette, Emitter::Mode timing) {
    line.AllowOptions("n delay for ring spread out gravity drag spin orbit sway pulse stretch tall vary size life "
                      "speed at area dir");
    Emitter emitter;
    emitter.Timing = timing;
    ReadLook(emitter, line[1]);
    emitter.Colors = palette.ReadGradient(line[2]);
    // The field's present value serves as the fallback, so options left out keep the defaults of
    // `Emitter`.
    for (const auto& [key, field] : NumberOptions)
        emitter.*field = line.Number(key, emitter.*field);
    for (size_t i = 3; i < line.Count(); ++i) {
        const auto known = std::ranges::find(Switches, line[i].Text, [](const auto& entry) { return entry.first; });
        if (known == std::end(Switches)) line.Fail(fmt::format("unknown word '{}'", line[i].Text));
        emitter.*known->second = true;
    }
    // A list such as `1>2>.5` is passed through over a particle's life; a lone size stays
    // constant.
    for (const AssetWord size : AssetWord{line.Text("size", "1"), &line}.Split('>'))
        emitter.Sizes.push_back(size.Number());
    emitter.Life = line.Pair("life", emitter.Life, '~');
    emitter.Speed = line.Pair("speed", emitter.Speed, '~');
    emitter.Origin = line.Vector("at", emitter.Origin);
    emitter.Area = line.Vector("area", emitter.Area);
    emitter.Direction = line.Vector("dir", emitter.Direction);
    // Without a `vary` option, groups get sizes from 0.65 to 1.35 times the written one, while
    // held and single particles keep it exactly. The option itself is asked for, not its value, so
    // that a written 0 still counts.
    if (!line.Option("vary") && timing != Emitter::Mode::Hold && emitter.Count > 1) emitter.SizeVariety = 0.35f;
    // `EffectNode` divides by both: age by life for a particle's progress, and an index by `Count`
    // for a stream's timing.
    if (emitter.Life.x <= 0 || emitter.Count <= 0) line.Fail("life and n must be above zero");
    return emitter;
}

/// Keys spread evenly over a flight, "1>.4>0".
Curve ReadCurve(const AssetLine& line, std::string_view option, const Curve& usual) {
    const auto text = line.Option(option);
    if (!text) return usual;
    const std::vector<AssetWord> values = text->Split('>');
    Curve curve;
    // Three values land at 0, 0.5 and 1. A lone value gets one key at 0, which also avoids a
    // division by zero.
    for (size_t i = 0; i < values.size(); ++i)
        curve.Keys.push_back({values.size() > 1 ? float(i) / float(values.size() - 1) : 0, values[i].Number()});
    return curve;
}

Effect::FlightPlan ReadFlight(const AssetLine& line) {
    line.AllowOptions("height curve arc travel linger impact");
    const Effect::FlightPlan usual;
    Effect::FlightPlan flight{.Duration = line.Count() > 1 ? line[1].Number() : usual.Duration,
                              .DespawnDelay = line.Number("linger", usual.DespawnDelay),
                              .ReferenceHeight = line.Number("height", usual.ReferenceHeight),
                              .Height = ReadCurve(line, "curve", usual.Height),
                              .DistanceTraveled = ReadCurve(line, "travel", usual.DistanceTraveled)};
    // An arc bows the flight up by so much at its middle.
    if (const float arc = line.Number("arc", 0); arc != 0 && flight.ReferenceHeight != 0) {
        // The bow is the parabola 4t(1 - t), 0 at both ends and 1 halfway. It is divided by
        // `ReferenceHeight` because `SampleHeight` multiplies by it again: with the usual curve
        // and height, an arc of 3 lifts the middle from 1 to 4 units. A reference height of 0
        // leaves the arc out.
        Curve bowed;
        for (int i = 0; i <= 16; ++i) {
            const float t = float(i) / 16;
            bowed.Keys.push_back({t, flight.Height.Evaluate(t) + arc / flight.ReferenceHeight * 4 * t * (1 - t)});
        }
        flight.Height = std::move(bowed);
    }
    if (const auto impact = line.Option("impact")) flight.Impact = AssetCatalog::Require(Effect::Kind, *impact).Name();
    return flight;
}

void ReadLines(Effect& effect, const AssetBlock& block, const Palette& outerColors, int depth);

void ReadUse(Effect& effect, const AssetLine& line, const Palette& palette, int depth) {
    line.AllowOptions("at delay");
    if (depth > MaxNesting) line.Fail("the effect uses itself");
    // An index rather than a pointer, since reading the other block grows the vector and may move
    // its contents.
    const size_t first = effect.Emitters.size();
    ReadLines(effect, AssetCatalog::Require(Effect::Kind, line[1]), palette, depth + 1);
    // Shifts just the emitters that this `use` added, nested ones included, so shifts add up: a
    // delay of 0.2 inside a `use` delayed by 0.5 becomes 0.7.
    for (Emitter& emitter : std::span(effect.Emitters).subspan(first)) {
        emitter.Origin += line.Vector("at", glm::vec3(0));
        emitter.Delay += line.Number("delay", 0);
    }
}

void ReadLines(Effect& effect, const AssetBlock& block, const Palette& outerColors, int depth) {
    const auto lines = block.InheritedLines();
    Palette palette(lines);
    // The using effect's colours go over the block's own, and the merged palette is handed down to
    // nested uses in turn.
    palette.Override(outerColors);
    for (const AssetLine* each : lines) {
        const AssetLine& line = *each;
        if (line.Is("burst")) {
            effect.Emitters.push_back(ReadEmitter(line, palette, Emitter::Mode::Burst));
        } else if (line.Is("stream")) {
            effect.Emitters.push_back(ReadEmitter(line, palette, Emitter::Mode::Stream));
        } else if (line.Is("hold")) {
            effect.Emitters.push_back(ReadEmitter(line, palette, Emitter::Mode::Hold));
        } else if (line.Is("use")) {
            ReadUse(effect, line, palette, depth);
        } else if (line.Is("sound")) {
            effect.Sounds.emplace_back(line[1].Text);
        } else if (line.Is("wait")) {
            line.AllowOptions("after");
            effect.Delay = line[1].Number();
            if (const auto after = line.Option("after"))
                effect.DelayBasedOnProjectile = AssetCatalog::Require(Effect::Kind, *after).Name();
        } else if (line.Is("flight")) {
            effect.Flight = ReadFlight(line);
        } else if (line.Is("beam")) {
            line.AllowOptions("width height arc n");
            const Effect::BeamLook usual;
            // However small `n` is, a beam keeps the two points that a line needs.
            effect.Beam = {palette.ReadGradient(line[1]), line.Number("width", usual.Width),
                           line.Number("height", usual.Height), line.Number("arc", usual.Arc),
                           std::max(2, line.Integer("n", usual.Points))};
        } else if (!line.Is("colors")) {
            // Lines of `colors` make nothing here, as the palette was built from the same lines
            // above.
            line.Fail(fmt::format("unknown word '{}'", line[0].Text));
        }
    }
}

} // namespace

Effect Effect::Read(const AssetBlock& block) {
    Effect effect;
    ReadLines(effect, block, Palette(), 0);
    return effect;
}

} // namespace veyrun::engine
