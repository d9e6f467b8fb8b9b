/*
 * Photographs hex props one at a time in a small scene. RunHexes starts the Shoot coroutine, which
 * for a chosen hex fills _root, waits out the warm-up, paints the camera's view into a texture,
 * saves it as a PNG file and empties _root for the next one.
 */
#include "game/devtools/photobooth.h"

#include "core/data/static_data.h"
#include "engine/render/render_device.h"
#include "engine/render/staging/portrait.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/drawables.h"
#include "game/battle_screen/board/field_presenter.h"

namespace veyrun {

using namespace engine;

Photobooth::Photobooth(RenderDevice& device)
    : _device(device), _mainHex(Add<ModelNode>("MainHex", "model:grove_stone")), _root(Add("Root")),
      _camera(Add<Camera>("Camera", *this)) {
    _camera.LookAt({0, 9.9f, -10.8f}, {0, 1.75f, 0});
    _camera.Fog = false;
}

void Photobooth::RunHexes(std::function<void(bool)> onDone) {
    Run(Shoot(std::move(onDone)));
}

Task Photobooth::Shoot(std::function<void(bool)> onDone) {
    int left = TestRun5Hexes ? 5 : std::numeric_limits<int>::max();
    bool written = true;
    for (const SpecialHexData& hex : StaticData::Load().SpecialHexes.Data) {
        if (hex.Prefab.empty() || (!SpecificHexes.empty() && !Contains(SpecificHexes, hex.StringId))) continue;
        // The plain stone would stick through a model that replaces the hex, so it is hidden for
        // those.
        _mainHex.SetActive(hex.HasHex && hex.ReplacementHexPrefab.empty());
        AddProp(_root, "Hex", hex.Prefab);
        if (!hex.ReplacementHexPrefab.empty()) AddProp(_root, "Replacement", hex.ReplacementHexPrefab);
        co_await Delay(float(Warmup) / 1000);

        const TexturePtr picture =
            Texture::Painted(glm::ivec2(ResultSize), [this](RenderDevice& device) { PaintSmoothly(device, _camera); });
        written = SavePng(_device.ReadPixels(*picture), Folder / (hex.StringId + ".png"));
        _root.DestroyChildren();
        // A failed write ends the run and is what onDone reports. With left at 5, the fifth
        // picture brings it to 0.
        if (!written || --left == 0) break;
    }
    onDone(written);
}

} // namespace veyrun
