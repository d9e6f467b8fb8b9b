#pragma once

#include "support/base/scratch_folder.h"

namespace veyrun {

/// A new player for as long as it lives: a default profile for the installed database, no runs, nothing queued for
/// saving, the desktop platform and an empty data folder.
class ScopedProgress {
public:
    const ScratchFolder Folder;

    ScopedProgress();
    ~ScopedProgress();

    /// As if the program were started again: forgets everything in memory and loads what the files hold.
    void Restart();
};

} // namespace veyrun
