/*
 * Lays out game assets on pages and saves them as pictures. Many sets gather names from the asset
 * catalog or a table, turn them into addresses and pass them to SaveAddresses, which draws a
 * captioned grid through SavePages. Sets that need live scenes give SavePages their own drawing,
 * or fill a board with ShowBoard. The page size given to SavePages has to agree with the grid or
 * the places that the drawing provides.
 */
#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "engine/canvas/box.h"
#include "engine/canvas/image.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"
#include "engine/text/label.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/pawn_figure.h"
#include "game/presentation/stage/stage.h"
#include "pictures.h"
#include "support/game/game_driver.h"

namespace veyrun {
namespace {

using namespace engine;
using Names = std::vector<std::string>;

constexpr glm::vec2 Page(1920, 1080);
constexpr TextStyle Caption = TextStyle().Sized(18).Centered().Outlined().OneLine().ShrinkingTo(10);

/// The blocks whose name, or whose file's name, contains one of the filter's comma-separated words.
Names Wanted(const PictureJob& job, std::string_view kind) {
    Names names = AssetCatalog::Names(kind);
    std::erase_if(names, [&](const std::string& name) {
        const std::string place = fmt::format("{} {}", AssetCatalog::Find(kind, name)->Header.File, name);
        const auto matches = [&](std::string_view word) { return place.find(word) != std::string::npos; };
        // "neutral" is dropped whatever the filter says.
        return name == "neutral" || std::ranges::none_of(Split(job.Filter, ','), matches);
    });
    return names;
}

Names Figures(const PictureJob& job) {
    Names names = Wanted(job, Model::Kind);
    std::erase_if(names, [](const std::string& name) { return LoadAsset<Model>(name)->Moss.has_value(); });
    return names;
}

/// Calls `show(driver, names)` for each page's share of the names, and saves the page.
template <class Show>
void SavePages(const PictureJob& job, std::string_view title, const Names& names, size_t perPage, Show show) {
    // With 20 names and 15 to a page, this saves title_1 with 15 and title_2 with 5; without names
    // it saves nothing.
    for (size_t first = 0; first < names.size(); first += perPage) {
        // A fresh driver for each page, so nothing of the page before is left in its root.
        Driver driver;
        show(driver, std::span(names).subspan(first, std::min(perPage, names.size() - first)));
        job.Save(driver, fmt::format("{}_{}", title, first / perPage + 1));
    }
}

Widget& AddGrid(Driver& driver, glm::ivec2 cells) {
    // The cells share out the page evenly: 5 by 3 gives 384 by 360 each.
    auto& sheet =
        driver.Root().Add<Box>("Sheet", BoxStyle{.Fill = Color::Hex(0x15232a)}, Grid(cells.x, Page / glm::vec2(cells)));
    sheet.Place = Fill();
    return sheet;
}

void AddCaption(Widget& cell, std::string_view text) {
    cell.Add<Label>("Caption", Between(Anchor::BottomLeft, Anchor::BottomRight).Height(24), text, Caption);
}

void SaveAddresses(const PictureJob& job, std::string_view title, const Names& addresses, glm::ivec2 cells) {
    SavePages(job, title, addresses, cells.x * cells.y, [&](Driver& driver, auto page) {
        Widget& sheet = AddGrid(driver, cells);
        for (const std::string& address : page) {
            Widget& cell = sheet.Add("Cell", Stack());
            // The 24 left free is the height of the caption.
            cell.Add<Image>("Picture", Fill({4, 4, 4, 24}), address);
            // Cuts off the kind: "figure:lady" becomes "lady". Without a colon, find gives npos,
            // and npos + 1 wraps to 0, which keeps the whole address.
            AddCaption(cell, address.substr(address.find(':') + 1));
        }
        driver.Step();
    });
}

Names Prefixed(std::string_view kind, Names names) {
    for (std::string& name : names)
        name = fmt::format("{}:{}", kind, name);
    return names;
}

/// A full board under the battle's camera, with the figures standing on every other hex.
void ShowBoard(Driver& driver, std::string_view world, std::span<const std::string> figures) {
    // Twelve places, indexed without a check, so callers must pass no more than twelve figures.
    // None is a place used for the obstacle, spawner, effect or target below.
    constexpr HexCoords Places[] = {{1, 3}, {5, 3}, {3, 1}, {3, 5}, {3, 3}, {5, 1},
                                    {1, 5}, {6, 0}, {0, 6}, {4, 4}, {2, 2}, {3, 0}};
    auto& stage = driver.Root().Add<Stage>("Stage", world);
    stage.Place = Fill();
    AddIsland(stage.World, *stage.Skin(), BitBoard::Valid);
    for (size_t i = 0; i < figures.size(); ++i) {
        Node& pawn = stage.World.Add("Pawn");
        // Spreads the facings: figures 0 to 5 get directions 2, 4, 0, 3, 5 and 1, so the first six
        // all look different ways.
        pawn.Transform = {HexPosition(Places[i]), Yaw(ToAngle(Direction((i * 2 + i / 3 + 2) % 6)))};
        pawn.Add<PawnBase>("Base", Color::Hex(i % 2 ? 0xa070f0 : 0x62d86e));
        auto& figure = pawn.Add<PawnFigure>("Figure", figures[i]);
        if (i == 0) figure.Body.Look.Outline.Color = Color::Hex(0xffe7a8);
    }
    stage.World.Add<ModelNode>("Obstacle", stage.Skin()->Obstacle).Transform.Position = HexPosition({0, 4});
    stage.World.Add<ModelNode>("Spawner", stage.Skin()->Spawner).Transform.Position = HexPosition({6, 2});
    stage.World.Add<EffectNode>("Shaped", "shaped_forest").Transform.Position = HexPosition({2, 4});
    stage.World.Add<Decal>("Target", "picture:board/hex_outline", 4.6f, Color::Hex(0xffe7a8)).Transform.Position =
        HexPosition({4, 3});
    stage.Camera.AddComponent<BoardCamera>().StartAnimation(BitBoard::Valid, {});
    driver.Wait(2);
}

const PictureSet Models("models", [](const PictureJob& job) {
    SaveAddresses(job, "models", Prefixed("figure", Figures(job)), {5, 3});
    // Twelve to a page, as many as ShowBoard has places.
    SavePages(job, "board", Figures(job), 12, [](Driver& driver, auto page) { ShowBoard(driver, "neutral", page); });
});

const PictureSet Portraits("portraits", [](const PictureJob& job) {
    Names addresses;
    // Five moods fill one row of the five columns, so each model with a Bust has a row of its own.
    for (const std::string& name : Figures(job))
        for (const char* mood : {"idle", "happy", "sad", "amazed", "upset"})
            if (LoadAsset<Model>(name)->Bust) addresses.push_back(fmt::format("portrait:{}/{}", name, mood));
    SaveAddresses(job, "portraits", addresses, {5, 3});
});

const PictureSet Clips("clips", [](const PictureJob& job) {
    // A clip and the time in it at which the figure is held; each pair is one column.
    constexpr std::pair<const char*, float> Moments[] = {{"summon", 0.2f},  {"walk", 0.25f},    {"attack", 0.34f},
                                                         {"attack", 0.52f}, {"counter", 0.65f}, {"hit", 0.2f},
                                                         {"cast", 0.3f}};
    // Without a filter no names are passed, so this set saves nothing unless figures are asked
    // for.
    SavePages(job, "clips", job.Filter.empty() ? Names() : Figures(job), 4, [&](Driver& driver, auto page) {
        Widget& sheet = AddGrid(driver, {std::size(Moments), 4});
        for (const std::string& name : page) {
            for (const auto& [clip, time] : Moments) {
                auto& view = sheet.Add<FigureView>("View", Placement());
                ModelNode& figure = view.Show(name);
                figure.Strike(clip, time);
                figure.Transform = {{0, 0.3f, -0.4f}, Yaw(-25), glm::vec3(0.8f)};
                AddCaption(view, clip);
            }
        }
        driver.Step();
    });
});

const PictureSet Icons("icons", [](const PictureJob& job) {
    Names names;
    // A table that cannot be read counts as empty, and then no page is saved.
    const std::string table = ReadFile(ResourceFolder() / "icons.tsv").value_or("");
    // The name is what stands before the first tab; a line without one is taken whole.
    for (const std::string_view line : Split(table, '\n'))
        if (!line.empty()) names.emplace_back(line.substr(0, line.find('\t')));
    SaveAddresses(job, "icons", Prefixed("icon", names), {14, 8});
});

const PictureSet Worlds("worlds", [](const PictureJob& job) {
    const Names cast{"lady", "vuzo", "thornback", "cairn_warden", "capling", "crystal"};
    Names addresses;
    for (const std::string& world : Wanted(job, BattleSkin::Kind)) {
        Driver driver;
        ShowBoard(driver, world, cast);
        job.Save(driver, "world_" + world);
        // Two addresses for each world fill a row, so the 2 by 2 sheet below holds two worlds.
        addresses.insert(addresses.end(), {"thumbnail:" + world, LoadAsset<BattleSkin>(world)->Backdrop});
    }
    SaveAddresses(job, "worlds", addresses, {2, 2});
});

const PictureSet Effects("effects", [](const PictureJob& job) {
    SavePages(job, "effects", Wanted(job, Effect::Kind), 28, [](Driver& driver, auto page) {
        Widget& sheet = AddGrid(driver, {7, 4});
        for (const std::string& name : page) {
            auto& stage = sheet.Add<Stage>("Stage", Placement());
            AddStone(stage.World, *LoadAsset<BattleSkin>(""), 0, 0, false);
            stage.Camera.LookAt({0, 11, -11}, {0, 1.2f, 0});
            auto& effect = stage.World.Add<EffectNode>("Effect", name);
            // Set before the trial run of five steps below, which can outlast the effect while the
            // node is still needed.
            effect.EndsItself = false;
            // An effect that goes on is seen under way, and one that ends near its height.
            for (int second = 0; second < 5; ++second)
                effect.Advance(1);
            // After five seconds in the trial run, only an effect that has not ended still plays.
            const bool goesOn = effect.IsPlaying();
            effect.Play();
            // Played from its start again: 90 frames are 1.5 seconds, 11 frames about 0.18.
            for (int frame = 0; frame < (goesOn ? 90 : 11); ++frame)
                effect.Advance(1.0f / 60);
            AddCaption(stage, name);
        }
        driver.Step();
    });
});

const PictureSet Dialogue("dialogue", [](const PictureJob& job) {
    GameDriver driver;
    ShowBoard(driver, "neutral", Names{"lady", "vuzo"});
    auto& dialogue = driver.Root().Add<DialoguePresenter>("Dialogue");
    dialogue.Place = Fill();
    dialogue.Slots[0]->Show("The stones are warm. Someone has walked this way before us.", "lady", ActorMood::Amazed,
                            false);
    dialogue.Slots[0]->Deactivate();
    dialogue.Slots[1]->Show("Then they left in a hurry, and left the fire burning. Keep your back to mine, and do not "
                            "trust anything that glows.",
                            "vuzo", ActorMood::Upset, true);
    driver.Wait(4);
    job.Save(driver, "dialogue");
});

const PictureSet Scenes("scenes", [](const PictureJob& job) {
    // "scene" is both the catalog's kind and the prefix of the address.
    SaveAddresses(job, "scenes", Prefixed("scene", Wanted(job, "scene")), {3, 3});
});

} // namespace
} // namespace veyrun
