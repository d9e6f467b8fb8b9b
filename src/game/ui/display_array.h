#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace veyrun {

/// A pool of displays for a list that is filled again and again: it grows to the longest list shown and hides the rest.
template <class T>
class DisplayArray {
public:
    /// Makes each display as a `T` of `args` under `root`, named `name` and its number: "Card0", "Card1".
    template <class... Args>
    DisplayArray(engine::Node& root, std::string name, Args... args)
        : _make([&root, name, args...](size_t index) -> T& {
              return root.Add<T>(name + std::to_string(index), args...);
          }) {}
    /// `make` adds one display to the tree and returns it.
    explicit DisplayArray(std::function<T&(size_t index)> make) : _make(std::move(make)) {}

    std::vector<T*> Displays;
    std::vector<T*> ActiveDisplays;

    void EnsureCapacity(size_t count) {
        while (Displays.size() < count) {
            Displays.push_back(&_make(Displays.size()));
            Displays.back()->SetActive(false);
        }
    }

    /// Shows the first `count` displays, for the caller to fill.
    const std::vector<T*>& PrepareDisplays(size_t count) {
        EnsureCapacity(count);
        ActiveDisplays.assign(Displays.begin(), Displays.begin() + std::ptrdiff_t(count));
        for (size_t i = 0; i < Displays.size(); ++i)
            Displays[i]->SetActive(i < count);
        return ActiveDisplays;
    }

    void Hide() { PrepareDisplays(0); }

    /// Retires one active display to the end of the pool; the others close up.
    void DisableActive(size_t index) {
        T* display = ActiveDisplays.at(index);
        display->SetActive(false);
        display->MoveToFront();
        std::erase(ActiveDisplays, display);
        std::erase(Displays, display);
        Displays.push_back(display);
    }

private:
    std::function<T&(size_t)> _make;
};

} // namespace veyrun
