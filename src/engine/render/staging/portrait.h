#pragma once

#include <string_view>

#include "engine/render/texture.h"

/// Pictures of a model by itself, taken once, over a glow of its accent colour and otherwise transparent. A name may
/// end in "/<clip>" to have the model strike the middle of that clip.
namespace veyrun::engine {

class Camera;
struct Model;

/// The provider of "portrait:<model>": its head and shoulders, or all of a model that names no bust.
TexturePtr PortraitTexture(std::string_view name);
/// The provider of "figure:<model>": all of it.
TexturePtr FigureTexture(std::string_view name);

/// Sets a camera with a square picture, and its light, for a three-quarter view of a model at the origin.
void FrameModel(Camera& camera, const Model& model, bool bust);

/// Paints what the camera sees into the device's target, drawn at twice the size for smooth edges.
void PaintSmoothly(RenderDevice& device, Camera& camera);

} // namespace veyrun::engine
