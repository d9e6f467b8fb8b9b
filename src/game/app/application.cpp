#include "game/app/application.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/battle/board/hex_patterns.h"
#include "core/data/game_data_loader.h"
#include "core/platform/platform_layer.h"
#include "engine/audio/speakers.h"
#include "engine/engine.h"
#include "engine/render/gl_device.h"
#include "engine/window/sdl_window.h"
#include "game/app/game.h"
#include "game/app/window_settings.h"
#include "game/devtools/photobooth.h"

#include <fmt/ranges.h>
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

/// A player who starts the game from a menu sees no log, so what keeps it from starting, or stops it later, is shown in
/// a window too. A long report is cut short there.
int Fail(LogKind kind, const std::string& report, bool started = false) {
    constexpr size_t MostLines = 25;
    Log(kind, report);
    const std::vector<std::string_view> lines = Split(Trim(report), '\n');
    std::string shown =
        fmt::format("{}", fmt::join(lines.begin(), lines.begin() + std::min(lines.size(), MostLines), "\n"));
    if (lines.size() > MostLines) shown += fmt::format("\n... and {} more lines", lines.size() - MostLines);
    engine::ShowErrorBox(
        started ? "Veyrun stopped" : "Veyrun cannot start",
        fmt::format("{}\n\nThe whole report is in {}", shown, (PersistentDataFolder() / "log.txt").string()));
    return EXIT_FAILURE;
}

/// Any other asset has a stand-in, but without this shader the window would stay black.
std::filesystem::path RequiredShader() {
    return AssetsFolder() / "shaders/canvas.glsl";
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

int RunGame(const LaunchOptions& options, bool& started) {
    KeepLargeBlocksOffTheHeap();
    OpenDataFolder(options.DataFolder);
    if (options.Phone) PlatformLayer::SelectBackend(PlatformLayer::Backend::Mobile);
    GameDataLoader::InitNoMods();
    HexPatterns::Init();
    if (!FileExists(RequiredShader())) {
        return Fail(LogKind::Error,
                    fmt::format("The game's assets are incomplete: {} is missing", RequiredShader().string()));
    }
    const engine::WindowOptions windowOptions = StoredWindowOptions(options.Phone);
    const auto window = engine::OpenSystemWindow(windowOptions);
    if (!window) return EXIT_FAILURE;

    engine::GlDevice device;
    engine::SystemClock clock;
    engine::Engine engine(*window, clock, device);
    ForgetRefusedWindowMode(windowOptions.Mode);
    if (options.Photobooth) return RunPhotobooth(engine);
    Game& game = engine.Root().Add<Game>("Game");
    // A saved level is loaded and played through the console. For a player the console waits behind the hidden key
    // sequence, since its commands can change a run or wipe a profile; a developer starts with it.
    game.DebugMode = options.Editor || options.Console;
    game.PlayEndingInBattles = options.Ending;
    if (options.Editor)
        game.ReturnToLevelEditor({});
    else
        game.MoveToIntro();

    // The first frame does not wait for the instruments to load.
    engine.RunFrame();
    LogInfo("First frame shown");
    started = true;
    const engine::Speakers speakers(engine.Audio);
    engine.Run();
    game.SaveBeforeQuitting(engine);
    return EXIT_SUCCESS;
}

} // namespace

int RunApplication(const LaunchOptions& options) {
    bool started = false;
    try {
        return RunGame(options, started);
    } catch (const std::exception& failure) {
        return Fail(LogKind::Exception, failure.what(), started);
    }
}

} // namespace veyrun
