#pragma once

#include "core/battle/board/hex.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace veyrun {

/// Hexes as one bit per cell of the 8 by 8 grid. A hex off the grid is never a member, and adding one does nothing.
/// Iteration yields coordinates in ascending cell order.
class BitBoard {
public:
    /// The 37 playable hexes.
    static const BitBoard Valid;
    static const std::array<uint8_t, 37> ValidIdxs;

    constexpr BitBoard() = default;
    constexpr explicit BitBoard(uint64_t bits) : _value(bits) {}
    constexpr explicit BitBoard(HexCoords coords)
        : _value(Board::CoordsValid(coords) ? uint64_t{1} << Board::CoordsToIdx(coords) : 0) {}
    constexpr explicit BitBoard(std::span<const HexCoords> hexes) { Set(hexes); }

    static constexpr BitBoard Of(std::initializer_list<HexCoords> hexes) { return BitBoard(std::span(hexes)); }

    constexpr bool operator[](int idx) const { return Compare(Cell(idx)); }
    constexpr bool operator[](HexCoords coords) const { return Compare(BitBoard(coords)); }

    constexpr void Set(BitBoard other) { _value |= other._value; }
    constexpr void Set(int idx) { Set(Cell(idx)); }
    constexpr void Set(HexCoords coords) { Set(BitBoard(coords)); }
    constexpr void Set(std::span<const HexCoords> hexes) {
        for (const HexCoords coords : hexes)
            Set(coords);
    }

    constexpr void Clear(BitBoard other) { _value &= ~other._value; }
    constexpr void Clear(int idx) { Clear(Cell(idx)); }
    constexpr void Clear(HexCoords coords) { Clear(BitBoard(coords)); }
    constexpr void Clear(std::span<const HexCoords> hexes) { Clear(BitBoard(hexes)); }

    /// Whether the two sets share a cell.
    constexpr bool Compare(BitBoard other) const { return (_value & other._value) != 0; }
    constexpr BitBoard Intersect(BitBoard other) const { return BitBoard(_value & other._value); }
    /// Over the whole grid, so the result holds cells outside the hexagon.
    constexpr BitBoard Inverted() const { return BitBoard(~_value); }

    constexpr BitBoard operator|(BitBoard other) const { return BitBoard(_value | other._value); }
    constexpr BitBoard operator&(BitBoard other) const { return Intersect(other); }
    constexpr BitBoard operator~() const { return Inverted(); }
    /// The cells in one set and not the other.
    constexpr BitBoard operator^(BitBoard other) const { return BitBoard(_value ^ other._value); }
    constexpr bool operator==(const BitBoard&) const = default;

    /// Grows the set by its neighbours and keeps what is `allowed`. A mod's board may reach past the hexagon to the
    /// grid's first and last columns, so the steps that raise or lower x leave out the cells that they would carry
    /// around a row's end to the other side of the board.
    constexpr void Expand(BitBoard allowed) {
        constexpr uint64_t FirstColumn = 0x0101010101010101, LastColumn = FirstColumn << (Board::MaxSize - 1);
        const uint64_t v = _value, east = v & ~LastColumn, west = v & ~FirstColumn;
        _value = allowed._value & (v | east << 1 | west >> 1 | v << 8 | v >> 8 | west << 7 | east >> 7);
    }

    constexpr bool IsEmpty() const { return _value == 0; }
    constexpr int Count() const { return std::popcount(_value); }
    constexpr uint8_t GetRow(int idx) const { return uint8_t(_value >> 8 * (idx & 7)); }
    constexpr uint64_t Bits() const { return _value; }

    struct Iterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = HexCoords;
        using difference_type = std::ptrdiff_t;

        uint64_t Remaining = 0;

        constexpr HexCoords operator*() const { return Board::IdxToCoords(std::countr_zero(Remaining)); }
        constexpr Iterator& operator++() {
            Remaining &= Remaining - 1;
            return *this;
        }
        constexpr Iterator operator++(int) { return {std::exchange(Remaining, Remaining & (Remaining - 1))}; }
        constexpr bool operator==(const Iterator&) const = default;
    };

    constexpr Iterator begin() const { return {_value}; }
    constexpr Iterator end() const { return {}; }
    std::vector<HexCoords> ToCoordsList() const { return {begin(), end()}; }

private:
    static constexpr BitBoard Cell(int idx) {
        return BitBoard(unsigned(idx) < Board::MaxCells ? uint64_t{1} << idx : 0);
    }

    uint64_t _value = 0;
};

inline constexpr BitBoard BitBoard::Valid{uint64_t{0x000F1F3F7F7E7C78}};

inline constexpr std::array<uint8_t, 37> BitBoard::ValidIdxs = [] {
    std::array<uint8_t, 37> indices{};
    size_t next = 0;
    for (const HexCoords coords : Valid)
        indices[next++] = Board::CoordsToIdx(coords);
    return indices;
}();

} // namespace veyrun
