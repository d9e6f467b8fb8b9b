#pragma once

#include "base/color.h"
#include "core/import/content/content_node.h"
#include "core/import/word_table.h"

#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// A view of one value of a content record, which may be absent. Every reader yields its fallback for an absent value;
/// for a wrong one it also adds a line with file, line and record id to the load's error text, and reading goes on.
class Field {
public:
    /// One name of a weighted list, written `["a", "b"]` or `{ a = 3, b = 1 }`.
    struct Weighted;

    /// The record as a whole; its id is the node's key.
    Field(const ContentNode& record, std::string& errors) : Field(&record, record, record, record.Key, errors) {}

    explicit operator bool() const { return _node != nullptr; }
    /// The id of the record that this value belongs to.
    const std::string& Id() const { return _record->Key; }
    std::string_view Key() const { return _key; }
    bool IsTable() const { return _node && _node->Type == ContentNode::Kind::Table; }
    bool IsList() const { return _node && _node->Type == ContentNode::Kind::List; }

    /// `key` must outlive the result.
    Field operator[](std::string_view key) const;
    /// Reports the value if it is absent.
    Field Required() const;
    /// This value if present, else `other`.
    Field Or(const Field& other) const { return _node ? *this : other; }

    std::string Text(std::string_view fallback = {}) const;
    int Int(int fallback = 0) const;
    float Float(float fallback = 0) const;
    bool Flag(bool fallback = false) const;
    Color Colour() const;

    /// The elements of a list; any other value counts as a list of one.
    std::vector<Field> Items() const;
    /// The values of a table, in the order written.
    std::vector<Field> Entries() const;
    std::vector<Weighted> WeightedNames() const;
    std::vector<std::string> Texts() const;
    std::vector<float> Floats() const;
    /// Exactly two numbers; a single number stands for both.
    std::pair<float, float> Pair(std::pair<float, float> fallback = {}) const;

    template <class Read>
    auto Map(Read read) const {
        std::vector<decltype(read(*this))> values;
        for (const Field& item : Items())
            values.push_back(read(item));
        return values;
    }

    /// Runs one of the game's text parsers, `parser(text, error)`, on this value and passes its complaints on.
    template <class Parser>
    auto Parse(Parser parser) const {
        return ParseText(Text(), parser);
    }

    template <class Parser>
    auto ParseText(const std::string& text, Parser parser) const {
        std::string error;
        decltype(parser(text, error)) value;
        if (_node) value = parser(text, error);
        if (_node && (!value || !error.empty())) ReportParseFailure(text, error);
        return value ? std::move(*value) : typename decltype(value)::value_type{};
    }

    /// The meaning of this word.
    template <class Words, class T = decltype(std::begin(std::declval<const Words&>())->Value)>
    T Choice(const Words& words, T fallback = {}) const {
        return _node ? ChoiceOf(words, Text()).value_or(fallback) : fallback;
    }

    template <class Words>
    auto ChoiceOf(const Words& words, std::string_view word) const {
        const auto value = FindWord(words, word);
        if (!value) {
            std::string known;
            for (const auto& row : words)
                known += fmt::format(" {}", row.Text);
            Report("{} is not one of:{}", word, known);
        }
        return value;
    }

    /// The record that this value names in `lookup`.
    template <class Lookup>
    auto Ref(const Lookup& lookup) const {
        return _node ? Resolve(lookup, Text()) : typename decltype(lookup.TryGet({}))::value_type{};
    }

    template <class Lookup>
    auto Refs(const Lookup& lookup) const {
        return Map([&](const Field& item) { return item.Ref(lookup); });
    }

    template <class Lookup>
    auto Resolve(const Lookup& lookup, std::string_view name) const {
        const auto id = lookup.TryGet(name);
        if (!id) Report("{} is not defined", name);
        return id.value_or(typename decltype(id)::value_type{});
    }

    template <class... Args>
    void Report(fmt::format_string<Args...> format, Args&&... args) const {
        ReportText(fmt::vformat(format, fmt::make_format_args(args...)));
    }

    /// Reports every key under this value that nothing has read.
    void ReportUnknownKeys() const;

private:
    Field(const ContentNode* node, const ContentNode& place, const ContentNode& record, std::string_view key,
          std::string& errors)
        : _node(node), _place(&place), _record(&record), _key(key), _errors(&errors) {}

    Field Child(const ContentNode& child) const;
    /// Whether the value is present and of this kind.
    bool Expect(ContentNode::Kind kind, std::string_view description) const;
    void ReportText(std::string_view message) const;
    void ReportParseFailure(std::string_view text, std::string_view error) const;

    const ContentNode* _node;
    /// Where messages point: the value itself or, if it is absent, the table that lacks it.
    const ContentNode* _place;
    const ContentNode* _record;
    std::string_view _key;
    std::string* _errors;
};

struct Field::Weighted {
    std::string Name;
    /// The entry, for messages.
    Field At;
    /// Absent in the list form.
    Field Weight;
};

} // namespace veyrun
