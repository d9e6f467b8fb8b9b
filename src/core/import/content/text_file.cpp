/*
 * Reads a TOML file of top-level string entries into a term table. An entry of another kind is
 * reported to `error` and left out, while the rest are still read.
 */
#include "core/import/content/text_file.h"

#include "base/files.h"
#include "core/import/content/content_node.h"
#include "core/import/error_text.h"

namespace veyrun {

TermTable ReadTextFile(const std::filesystem::path& file, std::string& error) {
    TermTable terms;
    if (!FileExists(file)) return terms;
    for (ContentNode& node : ReadTomlFile(file, file.string(), error).Children) {
        if (node.Type == ContentNode::Kind::Text) {
            // A key that comes up twice keeps its first text, as `emplace` leaves an existing
            // entry alone.
            terms.emplace(std::move(node.Key), std::move(node.Text));
        } else {
            Fail(error, "{}: {} must be a text", node.Place(), node.Key);
        }
    }
    return terms;
}

} // namespace veyrun
