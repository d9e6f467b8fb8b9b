/*
 * Turns the command line into launch options and hands them to the application, whose result
 * becomes the exit code.
 */
#include "base/version.h"
#include "game/app/application.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    veyrun::LaunchOptions options;
    CLI::App app("Veyrun, a hex tactics deck-builder");
    app.set_version_flag("--version", "Veyrun " + std::string(veyrun::ApplicationVersion()));
    // Options are bound by reference and filled during parsing, so they hold their defaults until
    // then.
    app.add_option("--data-dir", options.DataFolder, "Keep saves, mods and logs in this folder")->type_name("DIR");
    app.add_flag("--phone", options.Phone, "Use the phone's layouts and touch controls");
    app.add_flag("--editor", options.Editor, "Start in the level editor");
    app.add_flag("--console", options.Console, "Open the developer console with the back-quote key from the start");
    app.add_flag("--ending", options.Ending, "Open every battle on the ending, as after the final one");
    app.add_flag("--photobooth", options.Photobooth, "Render a picture of every special hex, and quit");
    // Returns from main on a bad argument, and also after --help or --version, so the application
    // does not start.
    CLI11_PARSE(app, argc, argv);
    return veyrun::RunApplication(options);
}
