/*
 * Reads values out of a parsed content tree without stopping at a fault: a reader checks the
 * node's kind, and on a mismatch adds a line to the shared error text and hands back its fallback.
 * Stepping to a child, by key or by iteration, goes through Child, which marks the node as read.
 * ReportUnknownKeys relies on those marks, so it has to run after the readers are done. A field
 * holds only pointers and a view of its key, so the nodes, the key and the error text must outlive
 * it.
 */
#include "core/import/content/field.h"

#include "base/strings.h"
#include "core/import/error_text.h"

#include <cmath>
#include <limits>

namespace veyrun {

using Kind = ContentNode::Kind;

Field Field::Child(const ContentNode& child) const {
    child.WasRead = true;
    return {&child, child, *_record, child.Key, *_errors};
}

Field Field::operator[](std::string_view key) const {
    // An absent value fails Expect without a report, so a chain such as record["sounds"]["summon"]
    // quietly yields an absent field, placed at the nearest table that exists.
    const ContentNode* child = Expect(Kind::Table, "a table") ? _node->Find(key) : nullptr;
    return child ? Child(*child) : Field(nullptr, *_place, *_record, key, *_errors);
}

Field Field::Required() const {
    if (!_node) Report("this key is required");
    return *this;
}

bool Field::Expect(Kind kind, std::string_view description) const {
    if (_node && _node->Type != kind) Report("must be {}", description);
    return _node && _node->Type == kind;
}

std::string Field::Text(std::string_view fallback) const {
    return Expect(Kind::Text, "a text") ? _node->Text : std::string(fallback);
}

int Field::Int(int fallback) const {
    if (!Expect(Kind::Integer, "a whole number")) return fallback;
    // Checked before the cast, as int cannot hold a larger magnitude.
    if (std::abs(_node->Number) <= std::numeric_limits<int>::max()) return static_cast<int>(_node->Number);
    Report("the number is too large");
    return fallback;
}

float Field::Float(float fallback) const {
    // Whole numbers are let through first, so that 3 is not reported as the wrong kind.
    if (!(_node && _node->Type == Kind::Integer) && !Expect(Kind::Fraction, "a number")) return fallback;
    if (std::abs(_node->Number) <= std::numeric_limits<int>::max()) return static_cast<float>(_node->Number);
    Report("the number is too large");
    return fallback;
}

bool Field::Flag(bool fallback) const {
    return Expect(Kind::Flag, "true or false") ? _node->Number != 0 : fallback;
}

Color Field::Colour() const {
    return Parse([](std::string_view text, std::string&) { return Color::Parse(text); });
}

std::vector<Field> Field::Items() const {
    if (!_node) return {};
    if (!IsList()) return {*this};
    std::vector<Field> items;
    for (const ContentNode& child : _node->Children)
        items.push_back(Child(child));
    return items;
}

std::vector<Field> Field::Entries() const {
    std::vector<Field> entries;
    if (!Expect(Kind::Table, "a table")) return entries;
    for (const ContentNode& child : _node->Children)
        entries.push_back(Child(child));
    return entries;
}

std::vector<Field::Weighted> Field::WeightedNames() const {
    std::vector<Weighted> names;
    for (const Field& entry : IsTable() ? Entries() : Items()) {
        // Has the entry's place but no node, so reading the weight gives the reader's fallback.
        const Field noWeight(nullptr, *entry._place, *_record, _key, *_errors);
        names.push_back(IsTable() ? Weighted{std::string(entry.Key()), entry, entry}
                                  : Weighted{entry.Text(), entry, noWeight});
    }
    return names;
}

std::vector<std::string> Field::Texts() const {
    return Map([](const Field& item) { return item.Text(); });
}

std::vector<float> Field::Floats() const {
    return Map([](const Field& item) { return item.Float(); });
}

std::pair<float, float> Field::Pair(std::pair<float, float> fallback) const {
    const std::vector<float> numbers = Floats();
    // A lone 5 makes one element, both front and back, giving {5, 5}; the list [5] lacks its
    // second number and is reported.
    if (numbers.size() == (IsList() ? 2 : 1)) return {numbers.front(), numbers.back()};
    if (_node) Report("must be one number or a list of two");
    return fallback;
}

void Field::ReportText(std::string_view message) const {
    // A fault of the record as a whole has no key to name, and its id is printed anyway.
    const std::string key = _node == _record ? "" : fmt::format(" {}:", _key);
    const std::string line = fmt::format("{}: {}:{} {}\n", _place->Place(), Id(), key, Trim(message));
    // One wrong value is met once by each of its readers.
    if (!_errors->ends_with(line)) *_errors += line;
}

void Field::ReportParseFailure(std::string_view text, std::string_view error) const {
    if (error.empty()) return Report("cannot read \"{}\"", text);
    ReportText(ReplaceAll(error, "<color=red><----</color>", " <-HERE "));
}

void Field::ReportUnknownKeys() const {
    for (const ContentNode& child : _node->Children) {
        // Taken before Child, which sets the mark itself.
        const bool wasRead = child.WasRead;
        const Field field = Child(child);
        // Only table children are reported when unread; an unread list element is passed over.
        if (wasRead) {
            field.ReportUnknownKeys();
        } else if (IsTable()) {
            field.Report("unknown key");
        }
    }
}

} // namespace veyrun
