#pragma once

#include "base/random.h"
#include "fuzz_target.h"

#include <span>

namespace veyrun::fuzz {

/// Damages inputs in ways that have a fair chance of getting past a parser.
class Mutator {
public:
    Mutator(const Target& target, uint32_t seed);

    /// One of the corpus with a few changes, some of which take their material from another.
    std::string Next(std::span<const std::string> corpus);

private:
    struct Span {
        size_t Start = 0;
        size_t Size = 0;
    };
    using Spans = std::vector<Span>;

    static Spans Runs(std::string_view text, bool (*belongs)(char));
    static Spans Calls(std::string_view text);

    void ChangeText(std::string& text, std::string_view donor);
    void ChangeBinary(std::string& bytes, std::string_view donor);
    void ChangeBytes(std::string& bytes, std::string_view donor);
    std::string Number();
    std::string_view WordLike(std::string_view word);

    size_t Below(size_t limit) { return size_t(_random.NextInt(int(limit))); }
    Span AnyOf(const Spans& spans) { return spans.empty() ? Span() : spans[Below(spans.size())]; }
    Span AnyPartOf(std::string_view bytes);

    Random _random;
    bool _isBinary;
    /// Sorted, so that ids of one kind are neighbours.
    std::vector<std::string> _words;
};

} // namespace veyrun::fuzz
