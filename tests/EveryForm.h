#pragma once

#include "forms/hosting/Form.h"
#include "forms/kinds/UserControl.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// A layout class built for a check: what owns it, the form (null for a user control) and the
// host that built its table.
struct BuiltLayout {
    std::unique_ptr<QWidget> owner;
    forms::Form *form = nullptr;
    forms::LayoutHost *host = nullptr;
};

// One layout class of the suite (a form or a user control) and how to build it.
struct EveryFormEntry {
    const char *name;
    std::function<BuiltLayout()> make;
    const forms::Layout &(*layout)();
};

// A form is built on its own; a user control inside a plain window, as a host places it.
template <class T>
EveryFormEntry everyFormEntry(const char *name)
{
    if constexpr (std::is_base_of_v<forms::Form, T>) {
        return {name,
                [] {
                    auto form = std::make_unique<T>();
                    T *built = form.get();
                    return BuiltLayout{std::move(form), built, built};
                },
                &T::layout};
    } else {
        static_assert(std::is_base_of_v<forms::UserControl, T>, "a layout class is a form or a user control");
        return {name,
                [] {
                    auto window = std::make_unique<QWidget>();
                    auto *control = new T(window.get());
                    return BuiltLayout{std::move(window), nullptr, control};
                },
                &T::layout};
    }
}

// The layout classes of one deliverable (or of a tool with forms), as its CMake call lists them.
const std::vector<EveryFormEntry> &everyForm();
