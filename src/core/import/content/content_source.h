#pragma once

#include "core/import/content/field.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// The files of a content folder, and the complaints about them. A table `name` is made of `name.toml` and of every
/// TOML file under the folder `name`.
class ContentSource {
public:
    /// One line for each fault.
    std::string Errors;

    explicit ContentSource(std::filesystem::path folder) : _folder(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return _folder; }

    /// The table's records in file order, each completed from the one that it is `like`. Templates, whose ids begin
    /// with '_', are left out.
    const std::vector<Field>& Records(std::string_view table);
    /// The record with this id, which the table must have.
    Field Record(std::string_view table, std::string_view id);
    /// A single file of settings, as one record. A missing file has no keys.
    Field Settings(std::string_view name);

    /// Reports the keys that nothing has read, and the files.
    void ReportUnknown();

private:
    struct LoadedTable {
        std::vector<ContentNode> Nodes;
        std::vector<Field> Records;
    };

    ContentNode Read(const std::filesystem::path& file);
    void Inherit(std::vector<ContentNode>& nodes, ContentNode& node, int depth);

    std::filesystem::path _folder;
    std::map<std::string, LoadedTable, std::less<>> _tables;
    std::vector<std::filesystem::path> _filesRead;
};

} // namespace veyrun
