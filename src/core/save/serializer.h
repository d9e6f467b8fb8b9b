#pragma once

#include "base/ordered_set.h"
#include "core/data/ids.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace veyrun {

/// The data does not hold the record that is being read.
struct DamagedData : std::runtime_error {
    using runtime_error::runtime_error;
};

/// The data reads, but holds a value that none of the game's writers produces.
struct RefusedData : DamagedData {
    using DamagedData::DamagedData;
};

struct EndOfData : DamagedData {
    EndOfData() : DamagedData("Unable to read beyond the end of the data") {}
};

/// Moves fields to or from bytes. A record has one `Serialize(ISerializer&, Record&)` for both directions, and the
/// order of its calls is the file format: there are no names, tags or lengths. Numbers are little-endian, enums and
/// ids 32 bits wide; a collection is preceded by its count and an optional by a bool.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual bool IsDeserializing() const = 0;

    template <class... Fields>
    void Ref(Fields&... fields) {
        (Transfer(fields), ...);
    }

    /// Zeros that keep the place of fields that were removed.
    template <class T = int32_t>
    void Placeholders(int count) {
        for (T zero{}; count > 0; --count)
            Ref(zero = T{});
    }

    /// Only 1 reads as true.
    void RefBoolAsInt(bool& value) {
        int32_t stored = value;
        Ref(stored);
        value = stored == 1;
    }

private:
    static_assert(std::endian::native == std::endian::little);

    virtual void Bytes(std::span<std::byte> bytes) = 0;

    template <class T>
    void Transfer(T& value) {
        static_assert(!std::is_same_v<T, std::string>, "Only a reader has strings, and it reads them apart");
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t stored = value;
            Transfer(stored);
            value = stored != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            Bytes(std::as_writable_bytes(std::span(&value, 1)));
        } else if constexpr (std::is_enum_v<T>) {
            auto stored = static_cast<int32_t>(value);
            Transfer(stored);
            value = static_cast<T>(stored);
        } else if constexpr (IDataId<T>) {
            int32_t stored = value.GetId();
            Transfer(stored);
            value.SetId(stored);
        } else if constexpr (requires { value.emplace_back(); }) {
            TransferList(value, !std::is_enum_v<typename T::value_type>);
        } else {
            Serialize(*this, value);
        }
    }

    template <class T>
    void Transfer(std::optional<T>& value) {
        bool present = value.has_value();
        Transfer(present);
        if (IsDeserializing()) value = present ? std::optional(T{}) : std::nullopt;
        if (present) Transfer(*value);
    }

    template <class T>
    void Transfer(OrderedSet<T>& set) {
        std::vector<T> elements(set.begin(), set.end());
        TransferList(elements, false);
        if (!IsDeserializing()) return;
        set.Clear();
        for (const T& element : elements)
            set.Add(element);
    }

    // A list grows only as its elements are read, so a damaged count cannot ask for more than the data holds.
    template <class List>
    void TransferList(List& list, bool negativeCountFails) {
        auto count = static_cast<int32_t>(list.size());
        Transfer(count);
        if (count < 0 && negativeCountFails) throw DamagedData("Negative count");
        if (IsDeserializing()) list.clear();
        for (int32_t i = 0; i < count; ++i)
            Transfer(IsDeserializing() ? list.emplace_back() : list[i]);
    }
};

class Serializer final : public ISerializer {
public:
    std::string Output;
    /// The soft failure of a write: none of the writer's own operations sets it, yet the save paths test it.
    bool HasError = false;

    bool IsDeserializing() const override { return false; }

private:
    void Bytes(std::span<std::byte> bytes) override {
        Output.append(reinterpret_cast<char*>(bytes.data()), bytes.size());
    }
};

/// Throws `DamagedData`.
class Deserializer final : public ISerializer {
public:
    explicit Deserializer(std::string_view input) : _input(input) {}

    /// The soft failure of a read: a string id that the game's tables lack.
    bool HasError = false;

    bool IsDeserializing() const override { return true; }

    /// The card or unit of that string id in the game's tables; for an unknown id, the id 0 and `HasError`. Every
    /// stored layout keeps cards and units by their numeric ids, so nothing reads through these yet: they are for a
    /// layout that names them by string id.
    CardId LoadCard(std::string_view id);
    PawnCardId LoadUnit(std::string_view id);

    template <class T>
    T Read() {
        T value{};
        Ref(value);
        return value;
    }

    /// Nothing follows a record in a file of ours.
    bool AtEnd() const { return _input.empty(); }

    using ISerializer::Ref;
    /// Only the reader has strings: old profiles hold them, and nothing writes them now.
    void Ref(std::string& value) { value = ReadString(); }
    void Ref(std::vector<std::string>& values) {
        const auto count = Read<int32_t>();
        if (count < 0) throw DamagedData("Negative count");
        values.clear();
        for (int32_t i = 0; i < count; ++i)
            values.push_back(ReadString());
    }

    int32_t ReadInt32() { return Read<int32_t>(); }
    /// Its length comes first, seven bits to a byte.
    std::string ReadString() {
        size_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const auto group = Read<uint8_t>();
            length |= size_t(group & 0x7F) << shift;
            if (group < 0x80) return std::string(Take(length));
        }
        throw DamagedData("Invalid string length");
    }

private:
    std::string_view Take(size_t size) {
        // What is left is spent, so that a cut file ends where it was cut.
        if (size > _input.size()) throw(_input = {}, EndOfData());
        return std::exchange(_input, _input.substr(size)).substr(0, size);
    }

    void Bytes(std::span<std::byte> bytes) override {
        Take(bytes.size()).copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
    }

    std::string_view _input;
};

} // namespace veyrun
