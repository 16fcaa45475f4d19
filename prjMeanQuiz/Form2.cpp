#include "Form2.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"Form2", formRow, 60, 345, 4680, 3195, "验证", {.startUpPosition = 3, .autoRedraw = false}},
    {},
};

} // namespace

Form2::Form2() : Form(kLayout) {}
