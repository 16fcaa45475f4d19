#include "EveryForm.h"

#include <gtest/gtest.h>

namespace {

// Building a form or a user control checks every row of its layout against the properties of the
// row's kind and finds every control its class names; a fault of either throws with the
// control's name.
TEST(EveryForm, BuildsFromItsLayoutTable)
{
    ASSERT_FALSE(everyForm().empty());
    for (const EveryFormEntry &entry : everyForm()) {
        try {
            const BuiltLayout built = entry.make();
            ASSERT_NE(built.host, nullptr) << entry.name;
            EXPECT_EQ(entry.layout().form.name, QString::fromLatin1(entry.name));
            if (built.form) {
                EXPECT_EQ(built.form->name(), QString::fromLatin1(entry.name));
            }
            EXPECT_EQ(built.host->controls().size(), entry.layout().controls.size()) << entry.name;
            // The table alone, without the class and its handlers, builds the same controls.
            if (built.form) {
                const forms::Form bare(entry.layout());
                EXPECT_EQ(bare.controls().size(), entry.layout().controls.size()) << entry.name;
            } else {
                QWidget window;
                const forms::UserControl bare(entry.layout(), &window);
                EXPECT_EQ(bare.controls().size(), entry.layout().controls.size()) << entry.name;
            }
        } catch (const forms::LayoutError &error) {
            ADD_FAILURE() << entry.name << ": " << error.what();
        }
    }
}

} // namespace
