#include "core/mods/mod_loader.h"

#include "base/files.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/data/static_data.h"
#include "core/import/error_text.h"
#include "core/import/id_allocator.h"
#include "core/import/sheets/level_check.h"
#include "core/import/sheets/level_data_importer.h"
#include "core/import/word_table.h"
#include "core/util/token_stream.h"

namespace veyrun::ModLoader {

namespace {

using enum Token::Kind;
namespace fs = std::filesystem;

/// The game's own levels mostly weigh 1 and the level editor writes 10000. Far larger weights would swamp the sums of
/// a world's distribution.
constexpr int MaxWeight = 1'000'000;

constexpr Word<BattleType> LevelTypes[] = {
    {"standard", BattleType::Standard},
    {"elite", BattleType::Elite},
    {"encounter", BattleType::Encounter},
    {"boss", BattleType::Boss},
};

/// A link could lead out of the mod's folder, so it counts as no file.
std::optional<std::string> ReadModFile(const fs::path& file) {
    std::error_code ignored;
    return fs::is_symlink(file, ignored) ? std::nullopt : ReadFile(file);
}

constexpr std::string_view Marker = "<color=red><----</color>";

/// Reads one mod.txt into its own error text. The functions that answer false have met a fault that ends the file.
struct DescriptionReader {
    fs::path File;
    std::string_view Text;
    std::string& Error;
    TokenStream Tok{Text, Error};

    bool EndDiscovery(std::string_view message) {
        Fail(Error, "{}", message);
        return false;
    }

    bool Read(std::vector<ModDescription>& mods) {
        if (Tok.Is(End)) return EndDiscovery("mod.txt is empty");
        if (!Tok.Is(String) || !EqualsIgnoreCase(Tok.GetString(), "name")) {
            return EndDiscovery("mod.txt has to start with `Name: <mod name>;`");
        }
        Tok.Eat(Colon);
        const std::string name = Tok.ReadToSemicolon();
        LogInfo("Mod Name: {}", name);

        ModDescription* mod = TryFind(mods, [&](const ModDescription& known) { return known.Metadata.Name == name; });
        if (!mod) mod = &mods.emplace_back(ModDescription{{.Name = name}});
        mod->Metadata.SourcePath = File.parent_path();
        return ReadEntries(*mod);
    }

    bool ReadEntries(ModDescription& mod) {
        while (!Tok.Is(End)) {
            const std::string key = ToLower(Tok.GetString());
            Tok.Eat(Colon);
            if (!Error.empty()) break;
            if (key == "summary") mod.Metadata.Summary = Tok.ReadToSemicolon();
            if (key == "description") mod.Metadata.Description = Tok.ReadToSemicolon();
            if (key == "levels" && !ReadLevels(mod)) return false;
        }
        return true;
    }

    bool ReadLevels(ModDescription& mod) {
        std::vector<ModLevelPlacement> levels;
        Tok.Eat(CParen_Left);
        while (Error.empty() && !Tok.TryEat(CParen_Right)) {
            if (Tok.Is(End)) return EndDiscovery("Unexpected end of file while reading levels - are you missing a }?");
            if (auto placement = ReadPlacement()) levels.push_back(std::move(*placement));
        }
        mod.LevelMap = std::move(levels);
        return true;
    }

    std::optional<ModLevelPlacement> ReadPlacement() {
        ModLevelPlacement placement;
        placement.LevelName = Tok.GetString();
        Tok.Eat(Colon);
        placement.World = Tok.GetString();
        const std::string typeName = Tok.GetString();
        const auto type = FindWord(LevelTypes, ToLower(typeName));
        if (!Error.empty()) return std::nullopt;
        if (!type) return Fail(Error, "Invalid level type {} for level {} in mod.txt", typeName, placement.LevelName);
        placement.Type = *type;
        placement.Part0Weight = Tok.GetInt();
        placement.Part1Weight = Tok.GetInt();
        Tok.Eat(Semicolon);
        if (!Error.empty()) return std::nullopt;
        for (const int weight : {placement.Part0Weight, placement.Part1Weight}) {
            if (weight < 0 || weight > MaxWeight) {
                return Fail(Error, "Invalid weight {} for level {} in mod.txt: a weight goes from 0 to {}", weight,
                            placement.LevelName, MaxWeight);
            }
        }
        return placement;
    }
};

/// One mod on its way from its folder into the database.
struct ModImportContext {
    ModDescription Mod;
    std::optional<LevelDataImporter> Importer;
    std::optional<std::vector<LevelData>> LevelPack;
};

/// Anything by that name: a link or a folder too.
bool IsThere(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file, ignored));
}

/// Every row of a sheet is as wide as its labels. A quote left open takes the rows after it into its cell, and what
/// follows the closing quote then runs on past the labels.
std::optional<int> FindOverlongRow(const CSV::Table& sheet) {
    if (sheet.size() < 2) return std::nullopt;
    const size_t labels = sheet[1].size();
    for (size_t row = 2; row < sheet.size(); ++row) {
        const auto& cells = sheet[row];
        if (cells.size() > labels &&
            !std::all_of(cells.begin() + labels, cells.end(), [](const std::string& cell) { return IsBlank(cell); }))
            return int(row + 1);
    }
    return std::nullopt;
}

/// Nothing for a missing file, and for a damaged one, which is reported.
std::optional<SheetData> ReadSheet(const fs::path& file, std::string& error) {
    if (!IsThere(file)) return std::nullopt;
    std::error_code ignored;
    if (fs::is_symlink(file, ignored))
        return Fail(error, "Failed to load {} - it is a link, and links are not followed", file.string());
    if (!fs::is_regular_file(file, ignored)) return Fail(error, "Failed to load {} - it is not a file", file.string());
    const auto text = ReadFile(file);
    if (!text) return Fail(error, "Failed to load {} - it cannot be read", file.string());
    auto sheet = CSV::Read(*text);
    if (!sheet) return Fail(error, "Failed to load {} - not a valid csv file", file.string());
    if (const auto row = FindOverlongRow(*sheet))
        return Fail(error, "Failed to load {} - row {} has more cells than labels: is a quote left open?",
                    file.string(), *row);
    return sheet;
}

/// The importer's own report goes to the log, and into the mods' error text for the mod's author.
void PassOn(const std::string& report, std::string& error) {
    LogError("{}", report);
    error += report;
}

std::optional<LevelDataImporter> Preimport(const fs::path& folder, IdAllocator& ids, std::string& error) {
    const fs::path levelsFile = folder / "levels.csv";
    auto sheet = ReadSheet(levelsFile, error);
    if (!sheet) return std::nullopt;

    std::string report;
    auto importer = LevelDataImporter::Preimport({{{std::string(LevelDataImporter::SheetName), *sheet}}}, ids, report);
    if (!importer) {
        PassOn(report, error);
        return Fail(error, "Failed loading {}\n", levelsFile.string());
    }
    if (const fs::path spawnersFile = folder / "spawners.csv"; IsThere(spawnersFile)) {
        if (!ReadSheet(spawnersFile, error)) return std::nullopt;
        Fail(error, "Custom spawner sequences not yet supported");
    }
    return importer;
}

/// A mod cannot bring spawner sequences of its own, but its levels may name the game's. Read against an empty table, as
/// if a mod could have none, the level editor's own save of any level of the game with more than one variant and a
/// spawner plan would be refused when it is loaded back.
void Import(ModImportContext& context, const StaticData& data, std::string& error) {
    std::string report;
    context.LevelPack = context.Importer->Import(data.Spawners, report);
    if (context.LevelPack) return;
    PassOn(report, error);
    Fail(error, "Failed to import levels from {}", context.Mod.Metadata.Name);
}

/// Stops at the first level that is missing or could not be played.
void PlaceLevels(const ModImportContext& context, const IdAllocator& ids, StaticData& data, std::string& error) {
    const std::string& modName = context.Mod.Metadata.Name;
    for (const ModLevelPlacement& entry : context.Mod.LevelMap) {
        const auto inPack = FindRecord(*context.LevelPack, entry.LevelName);
        if (!inPack) {
            Fail(error, "Error while loading {}:\nmod.txt references an undefined level {}", modName, entry.LevelName);
            return;
        }
        const LevelData& level = (*context.LevelPack)[inPack->Idx];
        std::string faults;
        CheckLevelIsPlayable(level, data, faults);
        if (!faults.empty()) {
            Fail(error, "Error while loading {}:\nlevel {} cannot be played:\n{}", modName, entry.LevelName, faults);
            return;
        }

        const LevelId id = ids.Levels[entry.LevelName];
        data.Levels.Get(id) = level;
        LogInfo("Placing level {} at levelId {} in world {} weights {} {}", entry.LevelName, id.Idx, entry.World,
                entry.Part0Weight, entry.Part1Weight);
        const auto world = data.Worlds.TryFindById(entry.World);
        if (!world) Fail(error, "Failed adding level {} to {} - world doesn't exist", entry.LevelName, entry.World);
        data.Worlds.PlaceLevel(id, entry.Type, world ? &data.Worlds.Get(*world) : nullptr,
                               static_cast<float>(entry.Part0Weight), static_cast<float>(entry.Part1Weight));
    }
}

} // namespace

fs::path ModsRootPath() {
    return PersistentDataFolder() / "mods";
}

fs::path ModsLogsFile() {
    return ModsRootPath() / "error_log.txt";
}

/// The place of a fault for a modder to find: its line, and the text up to it in plain words.
std::string PlainReport(const fs::path& file, std::string_view text, int offset, std::string report) {
    const int line = 1 + int(std::count(text.begin(), text.begin() + std::clamp(offset, 0, int(text.size())), '\n'));
    report = ReplaceAll(report, Marker, " <-- here ");
    return fmt::format("Error while reading {}, line {}:\n{}", file.string(), line, Trim(report));
}

// Each file has an error text of its own, so that one broken mod.txt keeps no other mod from loading, and its report
// names the file and the line.
std::vector<ModDescription> DiscoverMods(const fs::path& modsFolder, std::string& error) {
    std::vector<ModDescription> mods;
    for (const fs::path& folder : ListFolders(modsFolder)) {
        LogInfo("Reading mod {}", folder.string());
        const fs::path file = folder / "mod.txt";
        const auto text = ReadModFile(file);
        if (!text) continue;
        std::string fileError;
        std::vector<ModDescription> read = mods;
        DescriptionReader reader{file, *text, fileError};
        if (reader.Read(read) && fileError.empty()) {
            mods = std::move(read);
            continue;
        }
        if (!error.empty() && !error.ends_with('\n')) error += '\n';
        error += PlainReport(file, *text, reader.Tok.Current.Start, fileError) + "\n";
    }
    return mods;
}

bool TryLoadMods(StaticData& data) {
    std::error_code ignored;
    fs::create_directories(ModsRootPath(), ignored);

    std::string error;
    std::vector<ModImportContext> contexts;
    for (ModDescription& mod : DiscoverMods(ModsRootPath(), error))
        contexts.push_back({std::move(mod)});
    if (!error.empty()) LogError("{}", ReplaceAll(error, Marker, " <-- here "));

    IdAllocator ids = CreateIdAllocator(data, PersistentDataFolder() / "modsCache");
    ids.SetIdCursor(FirstModItemId);
    for (ModImportContext& context : contexts)
        context.Importer = Preimport(context.Mod.Metadata.SourcePath, ids, error);
    for (ModImportContext& context : contexts) {
        if (context.Importer) Import(context, data, error);
    }
    data.Levels.Data.resize(std::max(ids.Levels.Count(), Count(ids.Levels.AllIds)));
    for (const ModImportContext& context : contexts) {
        if (context.LevelPack) PlaceLevels(context, ids, data, error);
    }

    error = ReplaceAll(error, Marker, " <-- here ");
    if (error.empty()) {
        fs::remove(ModsLogsFile(), ignored);
    } else if (!WriteFile(ModsLogsFile(), error)) {
        LogError("Could not write {}:\n{}", ModsLogsFile().string(), error);
    }
    return error.empty();
}

} // namespace veyrun::ModLoader
