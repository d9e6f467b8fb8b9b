/*
 * Reads the content folder table by table, on demand, and caches each table under its name.
 * `Records` gathers the table's files, refuses repeated ids, completes the records that build on
 * another, and leaves out templates, whose names start with '_'. `Settings` treats a single file
 * as one record. `ReportUnknown` goes by which files and keys have been read, so it must come
 * after all other reading.
 */
#include "core/import/content/content_source.h"

#include "base/files.h"
#include "core/import/error_text.h"
#include "core/util/arrays.h"

#include <set>

namespace veyrun {

namespace {

constexpr std::string_view LikeKey = "like";
/// Implies `like`, and is never inherited.
constexpr std::string_view UpgradeKey = "upgrade_of";

const ContentNode* FindParentKey(const ContentNode& node) {
    // `like` wins where a record has both keys.
    const ContentNode* like = node.Find(LikeKey);
    return like ? like : node.Find(UpgradeKey);
}

} // namespace

ContentNode ContentSource::Read(const std::filesystem::path& file) {
    _filesRead.push_back(file);
    return ReadTomlFile(file, file.lexically_relative(_folder).string(), Errors);
}

void ContentSource::Inherit(std::vector<ContentNode>& nodes, ContentNode& node, int depth) {
    const ContentNode* link = FindParentKey(node);
    // A link that was read marks a record as completed, whether by the loop in `Records` or
    // earlier as the parent of another.
    if (!link || link->WasRead) return;

    ContentNode* parent = TryFind(nodes, [&](const ContentNode& other) { return other.Key == link->Text; });
    // No chain without a circle is longer than the number of records. Two records that name each
    // other are visited at depths 0, 1, 2 and 3, and 3 > 2 is reported.
    if (!parent || depth > Count(nodes)) {
        Field(node, Errors)[link->Key].Report("{} {}", link->Text, parent ? "leads in a circle" : "is not defined");
        return;
    }
    // The parent is completed first, so that the keys it inherits are passed on as well.
    Inherit(nodes, *parent, depth + 1);
    // In a circle, the call above has already come back to this record.
    FindParentKey(node)->WasRead = true;
    if (parent == &node) return;
    // Values are inherited whole, and nested tables are not merged. A parent with `cost` and
    // `power` gives only `power` to a record that has its own `cost`.
    for (const ContentNode& inherited : parent->Children) {
        if (inherited.Key != UpgradeKey && inherited.Key != LikeKey && !node.Find(inherited.Key))
            node.Children.push_back(inherited);
    }
}

const std::vector<Field>& ContentSource::Records(std::string_view table) {
    const auto [entry, isNew] = _tables.try_emplace(std::string(table));
    LoadedTable& loaded = entry->second;
    if (!isNew) return loaded.Records;

    std::vector<std::filesystem::path> files = ListFiles(_folder / table, ".toml");
    // The table's single file goes before those of its folder, so its records get the first places
    // and are kept when an id is repeated.
    if (const auto file = _folder / (entry->first + ".toml"); FileExists(file)) files.insert(files.begin(), file);
    std::set<std::string> ids;
    for (const std::filesystem::path& file : files) {
        // Binding to a member of the temporary node keeps the whole node alive through the loop.
        for (ContentNode& node : Read(file).Children) {
            if (ids.insert(node.Key).second) {
                loaded.Nodes.push_back(std::move(node));
            } else {
                Field(node, Errors).Report("this id is already defined");
            }
        }
    }
    for (ContentNode& node : loaded.Nodes)
        Inherit(loaded.Nodes, node, 0);
    for (const ContentNode& node : loaded.Nodes) {
        if (!node.Key.starts_with('_')) loaded.Records.emplace_back(node, Errors);
    }
    return loaded.Records;
}

Field ContentSource::Record(std::string_view table, std::string_view id) {
    const Field* record = TryFind(Records(table), [&](const Field& candidate) { return candidate.Id() == id; });
    if (!record) throw std::out_of_range(fmt::format("{} has no record {}", table, id));
    return *record;
}

Field ContentSource::Settings(std::string_view name) {
    const auto [entry, isNew] = _tables.try_emplace(std::string(name));
    LoadedTable& loaded = entry->second;
    if (isNew) {
        const std::string fileName = entry->first + ".toml";
        const ContentNode missing{.File = std::make_shared<const std::string>(fileName), .Line = 1};
        loaded.Nodes.push_back(FileExists(_folder / fileName) ? Read(_folder / fileName) : missing);
        loaded.Nodes.front().Key = name;
        loaded.Records.emplace_back(loaded.Nodes.front(), Errors);
    }
    return loaded.Records.front();
}

void ContentSource::ReportUnknown() {
    for (const auto& [name, table] : _tables) {
        for (const Field& record : table.Records)
            record.ReportUnknownKeys();
    }
    for (const std::filesystem::path& file : ListFiles(_folder, ".toml")) {
        if (Contains(_filesRead, file) || file.parent_path() == _folder / "text") continue;
        Fail(Errors, "{}:1: no table has this name", file.lexically_relative(_folder).string());
    }
}

} // namespace veyrun
