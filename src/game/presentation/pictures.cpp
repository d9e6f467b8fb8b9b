/*
 * Supplies the game's pictures, mostly as addresses of text that are resolved elsewhere. Only
 * thumbnails are painted here: the registered kind looks up a skin by name and builds a small
 * scene from it when the texture is painted.
 */
#include "game/presentation/pictures.h"

#include "core/data/static_data.h"
#include "engine/assets/textures.h"
#include "engine/render/space.h"
#include "engine/render/staging/portrait.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/effect_node.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {

using namespace engine;

namespace {

// The scene lives only for this call, so the painting must finish before `world` goes out of
// scope.
void PaintThumbnail(RenderDevice& device, const BattleSkin& skin) {
    Node world;
    AddIsland(world, skin, BitBoard::Of({{3, 3}, {2, 3}, {4, 3}, {3, 2}, {4, 2}, {3, 4}}));
    if (!skin.Obstacle.empty()) {
        world.Add<ModelNode>("Obstacle", skin.Obstacle).Transform = {HexPosition({3, 2}), Yaw(160), glm::vec3(1.5f)};
        world.Add<ModelNode>("Obstacle", skin.Obstacle).Transform = {HexPosition({4, 3}), Yaw(40), glm::vec3(0.8f)};
    }
    if (!skin.EnviroParticles.empty()) world.Add<EffectNode>("Air", skin.EnviroParticles).Advance(0);
    auto& camera = world.Add<Camera>("Camera", world);
    camera.LookAt({-5, 10, -29}, {0, 0.3f, 0});
    camera.Backdrop = LoadTexture(skin.Backdrop);
    camera.Lighting = skin.Lighting;
    PaintSmoothly(device, camera);
}

TexturePtr ThumbnailTexture(std::string_view name) {
    const auto skin = FindAsset<BattleSkin>(name);
    // A name without a skin yields no texture, leaving the caller to deal with null.
    if (!skin) return nullptr;
    // The skin's handle is captured by value, so the painting does not depend on this function's
    // locals.
    return Texture::Painted({960, 540}, [skin](RenderDevice& device) { PaintThumbnail(device, *skin); },
                            {.Mipmaps = true});
}

} // namespace

void RegisterGamePictures() {
    RegisterTextureKind("thumbnail", ThumbnailTexture);
}

// Asks for each kind in turn and uses the first that fits. Only a unit without an image falls back
// to its portrait; an item of no listed kind gives an empty address.
std::string ItemPicture(ItemId item) {
    if (const auto unit = item.AsUnit()) return unit->Get().Image.empty() ? UnitPortrait(*unit) : unit->Get().Image;
    if (const auto spell = item.AsSpell()) return spell->Get().Image;
    if (const auto orb = item.AsOrb()) return orb->Get().Sprite;
    if (const auto enhancement = item.AsEnhancement()) return enhancement->Get().Image;
    if (const auto skill = item.AsHeroSkill()) return skill->Get().Icon;
    return {};
}

std::string UnitPortrait(PawnCardId unit) {
    return fmt::format("portrait:{}", AssetName(Model::Kind, unit->PrefabRef));
}

std::string WorldBackdrop(WorldId world) {
    return LoadAsset<BattleSkin>(world->Skin)->Backdrop;
}

} // namespace veyrun
