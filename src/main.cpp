#include "base/version.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Veyrun, a hex tactics deck-builder");
    app.set_version_flag("--version", "Veyrun " + std::string(veyrun::ApplicationVersion()));
    CLI11_PARSE(app, argc, argv);
}
