/*
 * Turns the lines of a backdrop block into layers of coloured quads, which it can then paint into
 * a texture. A line's first word picks the reader method. Those that paint call Begin first, which
 * opens a stroke in the newest layer and sets the colours and the random numbers for the rest of
 * the method; their shapes then pass through AddQuad into that stroke. The order of the lines is
 * therefore the order of painting. BackdropTexture wraps the finished layers in a texture whose
 * painter runs later.
 */
#include "engine/render/staging/backdrop.h"

#include <glm/gtc/matrix_transform.hpp>

#include "base/numbers.h"
#include "base/random.h"
#include "engine/animation/noise.h"
#include "engine/assets/textures.h"
#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

// The units of all quads, with y growing downwards. A picture of 1920 by 1080 has 120 pixels to
// the unit in both directions.
constexpr glm::vec2 Frame(16, 9);
constexpr glm::ivec2 PictureSize(1920, 1080);
constexpr std::string_view ShapeFolder = "picture:land/";

using Stroke = Backdrop::Stroke;

class BackdropReader {
public:
    explicit BackdropReader(const AssetBlock& block) : _lines(block.InheritedLines()), _palette(_lines) {}

    Backdrop Read() {
        constexpr std::pair<std::string_view, void (BackdropReader::*)(const AssetLine&)> Readers[] = {
            {"sky", &BackdropReader::Sky},     {"band", &BackdropReader::Band},   {"glow", &BackdropReader::Glow},
            {"rays", &BackdropReader::Rays},   {"ridge", &BackdropReader::Ridge}, {"scatter", &BackdropReader::Scatter},
            {"stamp", &BackdropReader::Stamp}, {"mist", &BackdropReader::Mist},   {"specks", &BackdropReader::Specks},
            {"light", &BackdropReader::Light}};
        // Begin adds to the last layer, so layer 0 must exist before the first line is read.
        // Strokes, a "layer" line and more strokes make layers 0 and 1; a "layer" line ahead of
        // all strokes leaves layer 0 empty.
        _backdrop.Layers.emplace_back();
        for (const AssetLine* line : _lines) {
            const auto reader =
                std::ranges::find(Readers, (*line)[0].Text, [](const auto& each) { return each.first; });
            if (reader != std::end(Readers))
                (this->*reader->second)(*line);
            else if (line->Is("layer"))
                _backdrop.Layers.emplace_back();
            else if (!line->Is("colors"))
                line->Fail(fmt::format("unknown word '{}'", (*line)[0].Text));
        }
        return std::move(_backdrop);
    }

private:
    /// Starts the line's stroke and reads its colours. Chance depends on the line's numbers, not on its place.
    void Begin(const AssetLine& line, size_t colorWord, TexturePtr picture, std::string_view options) {
        line.AllowOptions(options);
        _colors = _palette.ReadGradient(line[colorWord]);
        uint32_t seed = 2166136261u + uint32_t(line.Integer("seed", 0));
        // Apart from "seed=", only the words before the colours count. Two scatters alike in these
        // words draw the same random numbers even if their colours differ, and another "seed="
        // tells them apart. The unsigned arithmetic wraps on overflow.
        for (size_t i = 0; i < colorWord; ++i)
            for (const char letter : line[i].Text)
                seed = (seed ^ uint8_t(letter)) * 16777619u;
        _random = Random(seed | 1);
        _backdrop.Layers.back().push_back({std::move(picture), {}});
    }

    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec4 top, glm::vec4 bottom) {
        // Corners run clockwise from the top left, and the first two take the top colour.
        _backdrop.Layers.back().back().Quads.push_back({{{{corners[0], 0}, {0, 0}, top},
                                                         {{corners[1], 0}, {1, 0}, top},
                                                         {{corners[2], 0}, {1, 1}, bottom},
                                                         {{corners[3], 0}, {0, 1}, bottom}}});
    }

    /// A picture standing on `foot`, repeated across the seam when `wraps`.
    void AddSprite(glm::vec2 foot, glm::vec2 size, float lean, float opacity, bool wraps) {
        // At lean 0 `up` is (0, -height), since y grows downwards. A positive lean tips the top to
        // the right, and 180 degrees makes the picture hang from its foot. A negative width
        // mirrors it by swapping its left and right corners.
        const glm::vec2 up = glm::vec2(std::sin(lean), -std::cos(lean)) * size.y;
        const glm::vec2 right = glm::vec2(std::cos(lean), std::sin(lean)) * size.x / 2.0f;
        for (const float shift : {0.0f, -Frame.x, Frame.x}) {
            const glm::vec2 at = foot + glm::vec2(shift, 0);
            // A copy one frame to the side is kept only if it reaches into the frame. With the
            // foot at 15.5 and a width of 2, the copy at -0.5 lies 8.5 from the middle, within (16
            // + 2) / 2 = 9, and stays; the one at 31.5 is dropped.
            if (shift != 0 && (!wraps || std::abs(at.x - Frame.x / 2) > (Frame.x + std::abs(size.x)) / 2)) continue;
            AddQuad({at + up - right, at + up + right, at + right, at - right}, Premultiplied(_colors, 0, opacity),
                    Premultiplied(_colors, 1, opacity));
        }
    }

    void AddGradient(float top, float bottom) {
        // One strip for each step between neighbouring colours. Three colours from 0 to 1 give
        // strips from y 0 to 4.5 and from 4.5 to 9. The lower limit keeps one strip for a single
        // colour.
        const int steps = std::max(int(_colors.size()) - 1, 1);
        for (int i = 0; i < steps; ++i) {
            const glm::vec2 along = glm::vec2(i, i + 1) / float(steps);
            const glm::vec2 y = (top + (bottom - top) * along) * Frame.y;
            AddQuad({{{0, y.x}, {Frame.x, y.x}, {Frame.x, y.y}, {0, y.y}}}, Premultiplied(_colors, along.x),
                    Premultiplied(_colors, along.y));
        }
    }

    void Sky(const AssetLine& line) {
        Begin(line, 1, Texture::White(), "");
        AddGradient(0, 1);
    }

    void Band(const AssetLine& line) {
        Begin(line, 2, Texture::White(), "");
        AddGradient(line[1].Pair().x, line[1].Pair().y);
    }

    void Glow(const AssetLine& line) {
        Begin(line, 3, LoadTexture("picture:fx/glow"), "");
        // Both radii are shares of the height, so equal numbers give a circle. The sprite is
        // placed by its foot, hence the step down: a radius of 0.1 at the centre puts the foot at
        // 4.5 + 0.9 = 5.4 and the top at 3.6.
        const glm::vec2 radius = line[2].Pair() * Frame.y;
        AddSprite(line[1].Pair() * Frame + glm::vec2(0, radius.y), radius * 2.0f, 0, 1, false);
    }

    void Rays(const AssetLine& line) {
        Begin(line, 2, LoadTexture("picture:fx/ray"), "n spread aim length seed");
        const int count = line.Integer("n", 7);
        for (int i = 0; i < count; ++i) {
            // Each ray falls at random within its own slot, which spreads the rays evenly without
            // making them regular. Of 7 rays, the first lies between -1 and about -0.71.
            const float across = (float(i) + _random.NextFloat()) / float(count) * 2 - 1;
            // Half a turn points the ray down from its source; the defaults give 140 to 220
            // degrees, and a positive "aim" swings the rays to the right. The sprite's top is then
            // the far end, so the first colour lies there and the last at the source.
            const float angle = 180 - line.Number("aim", 0) + across * line.Number("spread", 40);
            const float length = Frame.y * line.Number("length", 1.1f) * _random.NextFloat(0.7f, 1);
            const float width = length * _random.NextFloat(0.06f, 0.2f);
            AddSprite(line[1].Pair() * Frame, {width, length}, glm::radians(angle), _random.NextFloat(0.4f, 1), false);
        }
    }

    void Ridge(const AssetLine& line) {
        Begin(line, 3, Texture::White(), "peaks rough depth seed");
        constexpr int Columns = 240;
        constexpr float Feather = 0.012f;
        const int peaks = std::max(1, line.Integer("peaks", 4));
        const float rough = line.Number("rough", 0.3f);
        const float row = _random.NextFloat(0, float(peaks));
        const float level = line[1].Number() * Frame.y;
        const float height = line[2].Number() * Frame.y;
        // The body's gradient ends at this height, below which the last quad is plain. Level 0.6,
        // height 0.1 and depth 0.2 give 5.4 + 0.9 + 1.8 = 8.1, leaving 8.1 to 9 for that quad.
        const float floor = level + height + line.Number("depth", 0.2f) * Frame.y;
        const auto crest = [&](int column) {
            const float x = float(column) / Columns * float(peaks);
            const float rolling = FractalNoise(x, row, 2, peaks) * 2 - 1;
            // Folding the noise about 0.5 makes sharp crests: 0.5 gives the top value 0.5, while
            // 0.25 and 0.75 both give -0.5. "rough" blends from the rolling line at 0 to this one
            // at 1.
            const float craggy = 0.5f - 4 * std::abs(FractalNoise(x, row, 4, peaks) - 0.5f);
            return glm::vec2(Frame.x * float(column) / Columns,
                             level - height * std::lerp(rolling * 1.6f, craggy, rough));
        };
        const glm::vec4 top = Premultiplied(_colors, 0);
        const glm::vec4 bottom = Premultiplied(_colors, 1);
        // A thin strip above the crest fades from clear to the top colour, which softens the edge.
        // At 120 pixels to the unit it is about 1.4 pixels high.
        const glm::vec2 soft(0, Feather);
        for (int column = 0; column < Columns; ++column) {
            const glm::vec2 a = crest(column), b = crest(column + 1);
            AddQuad({a - soft, b - soft, b, a}, glm::vec4(0), top);
            AddQuad({a, b, {b.x, floor}, {a.x, floor}}, top, bottom);
        }
        AddQuad({{{0, floor}, {Frame.x, floor}, {Frame.x, std::max(floor, Frame.y)}, {0, std::max(floor, Frame.y)}}},
                bottom, bottom);
    }

    void Scatter(const AssetLine& line) {
        const TexturePtr picture = RequireTexture(line[1], ShapeFolder);
        Begin(line, 4, picture, "n vary lean wide gap dip rot seed");
        const int count = line.Integer("n", 20);
        const float vary = line.Number("vary", 0.3f);
        for (int i = 0; i < count; ++i) {
            const float x = (float(i) + _random.NextFloat()) / float(count);
            const float height = line[3].Number() * Frame.y * (1 + _random.NextFloat(-vary, vary));
            // The dip is nothing at both sides of the frame and full in the middle, so feet stay
            // level across the seam. At x = 0.25 it is half of "dip".
            const float sink =
                _random.NextFloat(0, 0.02f) + line.Number("dip", 0) * (0.5f - std::cos(x * FullTurn) / 2);
            const float lean = line.Number("rot", 0) + line.Number("lean", 2) * _random.NextFloat(-1, 1);
            const float width =
                height * picture->Aspect() * line.Number("wide", 1) * (_random.NextBool() ? 1.0f : -1.0f);
            // Tested after the random numbers are drawn, so that changing "gap" leaves the
            // remaining pictures as they were. A gap of 0.4 drops feet between 0.3 and 0.7 of the
            // width.
            if (std::abs(x - 0.5f) >= line.Number("gap", 0) / 2)
                AddSprite(glm::vec2(x, line[2].Number() + sink) * Frame, {width, height}, glm::radians(lean), 1, true);
        }
    }

    void Stamp(const AssetLine& line) {
        const TexturePtr picture = RequireTexture(line[1], ShapeFolder);
        Begin(line, 4, picture, "wide rot");
        const float height = line[3].Number() * Frame.y;
        AddSprite(line[2].Pair() * Frame, {height * picture->Aspect() * line.Number("wide", 1), height},
                  glm::radians(line.Number("rot", 0)), 1, true);
    }

    void Mist(const AssetLine& line) {
        Begin(line, 3, LoadTexture("picture:fx/glow"), "n seed");
        const int count = line.Integer("n", 7);
        for (int i = 0; i < count; ++i) {
            const float x = (float(i) + _random.NextFloat()) / float(count);
            const float height = line[2].Number() * _random.NextFloat(1.4f, 2.6f);
            // Half the height is added because sprites are placed by the foot. For a line at 0.7
            // with thickness 0.1, the puffs are centred between 0.675 and 0.725.
            const float y = line[1].Number() + height / 2 + line[2].Number() * _random.NextFloat(-0.25f, 0.25f);
            const float width = _random.NextFloat(0.35f, 0.6f);
            AddSprite(glm::vec2(x, y) * Frame, glm::vec2(width, height) * Frame, 0, _random.NextFloat(0.5f, 1), true);
        }
    }

    void Specks(const AssetLine& line) {
        Begin(line, 3, LoadTexture("picture:fx/glow"), "n seed");
        const glm::vec2 rows = line[1].Pair();
        for (int i = line.Integer("n", 60); i > 0; --i) {
            const float x = _random.NextFloat();
            const float y = _random.NextFloat(rows.x, rows.y);
            const float brightness = _random.NextFloat(0.3f, 1);
            // Brightness sets both size and opacity, so fainter specks are also smaller.
            AddSprite(glm::vec2(x, y) * Frame, glm::vec2(line[2].Number() * Frame.y * brightness), 0, brightness, true);
        }
    }

    void Light(const AssetLine& line) {
        // Begin is not called, as this line adds no stroke. Lights that the line does not name
        // keep their values.
        line.AllowOptions("key fill rim ambient fog");
        constexpr std::pair<std::string_view, Color Lighting::*> Lights[] = {{"key", &Lighting::Key},
                                                                             {"fill", &Lighting::Fill},
                                                                             {"rim", &Lighting::Rim},
                                                                             {"ambient", &Lighting::Ambient},
                                                                             {"fog", &Lighting::Fog}};
        for (const auto& [key, field] : Lights)
            if (const auto word = line.Option(key)) _backdrop.Lighting.*field = _palette.Read(*word).Color;
    }

    // Must be declared before the palette, which is built from it: members are initialised in
    // order of declaration.
    std::vector<const AssetLine*> _lines;
    Palette _palette;
    Backdrop _backdrop;
    std::vector<Paint> _colors;
    Random _random;
};

} // namespace

Backdrop Backdrop::Read(const AssetBlock& block) {
    return BackdropReader(block).Read();
}

void Backdrop::Paint(RenderDevice& device, std::optional<size_t> layer) const {
    // Bottom is 9 and top is 0, which puts y = 0 at the top of the picture.
    const glm::mat4 projection = glm::ortho(0.0f, Frame.x, Frame.y, 0.0f);
    SpriteBatch batch;
    // Clearing to zero alpha leaves the unpainted parts of a single layer transparent.
    device.Clear(glm::vec4(0));
    for (size_t index = 0; index < Layers.size(); ++index) {
        if (layer && *layer != index) continue;
        for (const Stroke& stroke : Layers[index]) {
            for (const auto& quad : stroke.Quads)
                batch.Add(*stroke.Picture, quad);
            batch.Flush(device, projection, DepthMode::Off, true);
        }
    }
}

TexturePtr BackdropTexture(std::string_view name) {
    const size_t slash = name.find('/');
    const auto backdrop = FindAsset<Backdrop>(name.substr(0, slash));
    if (!backdrop) return nullptr;
    std::optional<size_t> layer;
    if (slash != std::string_view::npos) {
        // For "dawn/2" this reads layer 2. A number that can't be read or is past the last layer
        // gives null, not an empty picture.
        layer = ParseUInt(name.substr(slash + 1));
        if (!layer || *layer >= backdrop->Layers.size()) return nullptr;
    }
    // The painter runs after this function has returned, so it captures the backdrop and layer by
    // value.
    return Texture::Painted(PictureSize, [backdrop, layer](RenderDevice& device) { backdrop->Paint(device, layer); });
}

} // namespace veyrun::engine
