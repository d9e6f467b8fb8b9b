#include "game/app/application.h"

#include "base/files.h"
#include "base/paths.h"
#include "core/data/game_data_loader.h"
#include "core/platform/platform_layer.h"
#include "engine/audio/speakers.h"
#include "engine/engine.h"
#include "engine/render/gl_device.h"
#include "game/app/game.h"
#include "game/app/window_settings.h"
#include "game/devtools/photobooth.h"

#include <malloc.h>

namespace veyrun {
namespace {

/// Left to itself, glibc soon puts even whole pictures on the heap, where they leave holes that small blocks split: the
/// process then grows with every change of scene.
void KeepLargeBlocksOffTheHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void OpenDataFolder(const std::filesystem::path& chosen) {
    if (!chosen.empty()) SetPersistentDataFolder(std::filesystem::absolute(chosen));
    std::error_code ignored;
    std::filesystem::create_directories(PersistentDataFolder(), ignored);
    if (!SetLogFile(PersistentDataFolder() / "log.txt"))
        LogWarning("Cannot write to {}: progress will not be saved", PersistentDataFolder().string());
}

/// Any other asset has a stand-in, but without this shader the window would stay black.
bool CanDraw() {
    const auto shader = AssetsFolder() / "shaders/canvas.glsl";
    if (FileExists(shader)) return true;
    LogError("The game's assets are incomplete: {} is missing", shader.string());
    return false;
}

int RunPhotobooth(engine::Engine& engine) {
    int status = EXIT_FAILURE;
    engine.Root().Add<Photobooth>("Photobooth", engine.Device).RunHexes([&](bool written) {
        if (written) status = EXIT_SUCCESS;
        engine.Quit();
    });
    engine.Run();
    return status;
}

} // namespace

int RunApplication(const LaunchOptions& options) try {
    KeepLargeBlocksOffTheHeap();
    OpenDataFolder(options.DataFolder);
    if (options.Phone) PlatformLayer::SelectBackend(PlatformLayer::Backend::Mobile);
    GameDataLoader::InitNoMods();
    if (!CanDraw()) return EXIT_FAILURE;
    const auto window = engine::OpenSystemWindow(StoredWindowOptions());
    if (!window) return EXIT_FAILURE;

    engine::GlDevice device;
    engine::SystemClock clock;
    engine::Engine engine(*window, clock, device);
    if (options.Photobooth) return RunPhotobooth(engine);
    Game& game = engine.Root().Add<Game>("Game");
    // A saved level is loaded and played through the console. For a player the console waits behind the hidden key
    // sequence, since its commands can change a run or wipe a profile; a developer starts with it.
    game.DebugMode = options.Editor || options.Console;
    if (options.Editor)
        game.ReturnToLevelEditor({});
    else
        game.MoveToIntro();

    // The first frame does not wait for the instruments to load.
    engine.RunFrame();
    LogInfo("First frame shown");
    const engine::Speakers speakers(engine.Audio);
    engine.Run();
    game.SaveBeforeQuitting(engine);
    return EXIT_SUCCESS;
} catch (const std::exception& failure) {
    Log(LogKind::Exception, failure.what());
    return EXIT_FAILURE;
}

} // namespace veyrun
