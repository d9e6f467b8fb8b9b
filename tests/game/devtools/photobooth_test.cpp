/*
 * Runs the photobooth on a test graphics device and checks which hex images it writes and that a
 * failed write is reported.
 */
#include "game/devtools/photobooth.h"
#include "support/base/log_capture.h"
#include "support/engine/test_graphics.h"
#include "support/game/game_driver.h"

#include <gtest/gtest.h>

namespace veyrun {
namespace {

TEST(Photobooth, WritesTheChosenHexesAndReportsAFailedWrite) {
    GameDriver driver;
    auto& booth = driver.Root().Add<Photobooth>("Photobooth", engine::TestGraphics());
    // The outcome arrives through a callback some frames later, so frames are stepped until it is
    // set. A run that never reports counts as failed.
    const auto shoot = [&](const std::filesystem::path& folder) {
        std::optional<bool> written;
        booth.Folder = folder;
        booth.RunHexes([&](bool all) { written = all; });
        return driver.WaitUntil([&] { return written.has_value(); }) && *written;
    };
    const std::filesystem::path folder = driver.Progress.Folder.Path / "hexes";
    booth.TestRun5Hexes = true;
    EXPECT_TRUE(shoot(folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 5);

    booth.SpecificHexes = {"hex_mire"};
    EXPECT_TRUE(shoot(folder / "one"));
    EXPECT_EQ(std::filesystem::directory_iterator(folder / "one")->path().filename(), "hex_mire.png");
    const LogCapture log;
    // The folder named here is the image file just written, so nothing can be created inside it.
    EXPECT_FALSE(shoot(folder / "one/hex_mire.png"));
}

} // namespace
} // namespace veyrun
