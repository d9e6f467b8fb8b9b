#pragma once

#include "engine/scene/node.h"
#include "engine/tasks/task.h"

#include <filesystem>

namespace veyrun {

namespace engine {
class Camera;
class RenderDevice;
} // namespace engine

/// Renders every special hex that has a model to a square picture, for use as an icon.
class Photobooth final : public engine::Node {
public:
    explicit Photobooth(engine::RenderDevice& device);

    bool TestRun5Hexes = false;
    /// In pixels.
    int ResultSize = 128;
    /// Milliseconds for a hex's effects to get going.
    int Warmup = 500;
    /// String ids; when there are any, only these are rendered.
    std::vector<std::string> SpecificHexes;
    std::filesystem::path Folder = "Local/SpecialHexRenders";

    /// Starts and returns at once; `onDone` learns whether every picture was written.
    void RunHexes(std::function<void(bool written)> onDone);

private:
    engine::Task Shoot(std::function<void(bool)> onDone);

    engine::RenderDevice& _device;
    engine::Node& _mainHex;
    engine::Node& _root;
    engine::Camera& _camera;
};

} // namespace veyrun
