/*
 * Runs the tests with repeatable fresh seeds; a failure in the log fails the running test unless a
 * LogCapture is alive.
 */
#include "base/random.h"
#include "support/base/log_capture.h"
#include "support/base/scratch_folder.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    using namespace veyrun;
    testing::InitGoogleMock(&argc, argv);
    veyrun::MakeFreshSeedsRepeatable();
    SetStderrLogLevel(LogKind::Assert);
    // Named locals, so both last until the tests have run.
    const ScratchFolder neverTheRealSaves;
    const LogSubscription failOnErrors([](LogKind kind, std::string_view message) {
        if (IsFailure(kind) && !LogCapture::AnyAlive()) ADD_FAILURE() << "Unexpected error in the log: " << message;
    });
    return RUN_ALL_TESTS();
}
