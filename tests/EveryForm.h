#pragma once

#include "forms/Form.h"

#include <functional>
#include <memory>
#include <vector>

// One form class of the suite and how to build it.
struct EveryFormEntry {
    const char *name;
    std::function<std::unique_ptr<forms::Form>()> make;
    const forms::Layout &(*layout)();
};

const std::vector<EveryFormEntry> &everyForm();
