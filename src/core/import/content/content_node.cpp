/*
 * Parses TOML with toml++ and copies the result into a tree of `ContentNode`, which keeps the line
 * of each value for error messages. `Convert` walks the parsed tree from the top, and all nodes of
 * a file share one string with its name.
 */
#include "core/import/content/content_node.h"

#include "base/files.h"
#include "core/import/error_text.h"
#include "core/util/arrays.h"

#include <toml++/toml.h>

namespace veyrun {

namespace {

using Kind = ContentNode::Kind;

ContentNode Convert(const toml::node& source, std::string_view key, const std::shared_ptr<const std::string>& file) {
    ContentNode node{.Type = Kind::Other, .Key = std::string(key), .File = file};
    node.Line = static_cast<int>(source.source().begin.line);
    if (const toml::table* table = source.as_table()) {
        std::vector<std::pair<const toml::key*, const toml::node*>> entries;
        for (const auto& [name, value] : *table)
            entries.emplace_back(&name, &value);
        // toml++ keeps a table sorted by key, so the order of the file is restored from the
        // positions of the keys.
        std::ranges::sort(
            entries, [](const auto& a, const auto& b) { return a.first->source().begin < b.first->source().begin; });
        node.Type = Kind::Table;
        node.Children.reserve(entries.size());
        for (const auto& [name, value] : entries)
            node.Children.push_back(Convert(*value, name->str(), file));
    } else if (const toml::array* list = source.as_array()) {
        node.Type = Kind::List;
        for (const toml::node& element : *list)
            node.Children.push_back(Convert(element, key, file));
    } else if (const auto* text = source.as_string()) {
        node.Type = Kind::Text;
        node.Text = text->get();
    } else if (const auto* flag = source.as_boolean()) {
        node.Type = Kind::Flag;
        node.Number = flag->get();
    } else if (const auto number = source.value<double>()) {
        node.Type = source.is_integer() ? Kind::Integer : Kind::Fraction;
        node.Number = *number;
    }
    // A date or time matches no branch and stays `Other`.
    return node;
}

} // namespace

const ContentNode* ContentNode::Find(std::string_view key) const {
    // The elements of a list carry the list's own key, so without this check a list would answer
    // to its own name.
    if (Type != Kind::Table) return nullptr;
    return TryFind(Children, [&](const ContentNode& child) { return child.Key == key; });
}

std::string ContentNode::Place() const {
    return fmt::format("{}:{}", *File, Line);
}

ContentNode ReadTomlFile(const std::filesystem::path& file, std::string shownName, std::string& error) {
    const auto name = std::make_shared<const std::string>(std::move(shownName));
    const auto text = ReadFile(file);
    // Reading goes on with an empty text, which parses to an empty table, so a missing file causes
    // no second error.
    if (!text) Fail(error, "{}:1: the file cannot be read", *name);
    try {
        return Convert(toml::parse(text.value_or("")), "", name);
    } catch (const toml::parse_error& fault) {
        Fail(error, "{}:{}: {}", *name, fault.source().begin.line, fault.description());
        // Nothing of a malformed file is kept: `Type` defaults to `Table`, and there are no
        // children.
        return {.File = name, .Line = 1};
    }
}

} // namespace veyrun
