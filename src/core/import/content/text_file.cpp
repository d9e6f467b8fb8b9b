#include "core/import/content/text_file.h"

#include "base/files.h"
#include "core/import/error_text.h"

#include <toml++/toml.h>

namespace veyrun {

TermTable ReadTextFile(const std::filesystem::path& file, std::string& error) {
    TermTable terms;
    try {
        const toml::table table = toml::parse(ReadFile(file).value_or(""));
        for (const auto& [term, node] : table) {
            if (const auto* text = node.as_string()) {
                terms.emplace(term.str(), text->get());
            } else {
                Fail(error, "{}:{}: {} must be a text", file.string(), node.source().begin.line, term.str());
            }
        }
    } catch (const toml::parse_error& fault) {
        Fail(error, "{}:{}: {}", file.string(), fault.source().begin.line, fault.description());
    }
    return terms;
}

} // namespace veyrun
