/*
 * Builds an empty window from a layout without controls and with autoRedraw off.
 */
#include "Form2.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"Form2", formRow, 60, 345, 4680, 3195, "验证", {.startUpPosition = StartUpPosition::WindowsDefault, .autoRedraw = false}},
    {},
};

} // namespace

const Layout &Form2::layout() { return kLayout; }

Form2::Form2() : Form(layout()) {}
