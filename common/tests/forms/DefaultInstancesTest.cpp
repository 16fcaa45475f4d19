// Default instances of forms: loaded on first reference, kept by Hide, and the end of the
// program from an Unload handler.
#include "forms/hosting/Application.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/TimerControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <gtest/gtest.h>

using namespace forms;
using forms::testing::showAndWait;

namespace {

// Two plain forms that count their Load events.
template <int N>
class CountingForm : public Form {
public:
    CountingForm() : Form({{QStringLiteral("Form%1").arg(N), formRow, 0, 0, 3000, 2000, "form"}, {}})
    {
        on(this, &Form::Load, &CountingForm::Form_Load);
    }
    static inline int loads = 0;

private:
    void Form_Load() { ++loads; }
};

using FirstForm = CountingForm<1>;

using SecondForm = CountingForm<2>;

TEST(DefaultInstances, FirstReferenceLoadsAndHideKeepsTheFormLoaded)
{
    FirstForm::loads = SecondForm::loads = 0;
    FirstForm &first = instance<FirstForm>();
    EXPECT_EQ(FirstForm::loads, 1);
    EXPECT_FALSE(first.isVisible());
    first.Show();
    EXPECT_EQ(&instance<FirstForm>(), &first);
    EXPECT_EQ(FirstForm::loads, 1);

    first.Hide();
    instance<SecondForm>().Show();
    EXPECT_EQ(SecondForm::loads, 1);
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(instance<SecondForm>().isVisible());
    EXPECT_EQ(Application::loadedForms().size(), 2);

    // Closing the visible form leaves the hidden one loaded: the program goes on.
    instance<SecondForm>().close();
    EXPECT_FALSE(Program::hasEnded());
    EXPECT_EQ(Application::loadedForms(), QList<Form *>{&first});
    // Closing the last loaded form ends it.
    first.Show();
    first.close();
    EXPECT_TRUE(Program::hasEnded());
}

// A form whose Unload ends the program, as the quiz forms do.
class EndingForm : public Form {
public:
    EndingForm() : Form({{"EndingForm", formRow, 0, 0, 3000, 2000, "ending"}, {}})
    {
        on(this, &Form::Unload, &EndingForm::Form_Unload);
    }

private:
    void Form_Unload() { Program::end(); }
};

TEST(DefaultInstances, AnUnloadHandlerCanEndTheProgramWhileAHiddenFormIsLoaded)
{
    instance<FirstForm>().Show();
    instance<FirstForm>().Hide();
    instance<EndingForm>().Show();
    showAndWait(&instance<EndingForm>());
    instance<EndingForm>().close();
    EXPECT_TRUE(Program::hasEnded());
    EXPECT_TRUE(Application::loadedForms().isEmpty());
}

} // namespace
