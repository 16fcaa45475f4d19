#include "EveryForm.h"

#include <gtest/gtest.h>

namespace {

// Building a form checks every row of its layout against the properties of the row's kind and
// finds every control its class names; a fault of either throws with the control's name.
TEST(EveryForm, BuildsFromItsLayoutTable)
{
    ASSERT_FALSE(everyForm().empty());
    for (const EveryFormEntry &entry : everyForm()) {
        try {
            const std::unique_ptr<forms::Form> form = entry.make();
            EXPECT_EQ(form->name(), QString::fromLatin1(entry.name));
            EXPECT_EQ(form->controls().size(), entry.layout().controls.size()) << entry.name;
            // The table alone, without the form class and its handlers, builds the same controls.
            const forms::Form bare(entry.layout());
            EXPECT_EQ(bare.controls().size(), entry.layout().controls.size()) << entry.name;
        } catch (const forms::LayoutError &error) {
            ADD_FAILURE() << entry.name << ": " << error.what();
        }
    }
}

} // namespace
