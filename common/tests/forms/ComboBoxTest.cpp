// The combo box as a user and a program drive it: what AddItem and ListIndex leave chosen, which
// changes raise Click, the arrow keys going on from the entry the box shows, and typed text kept
// as typed.
#include "core/RuntimeError.h"
#include "forms/kinds/ComboBox.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::keyboardPress;
using forms::testing::keyboardType;

class ComboForm : public Form {
public:
    ComboForm()
        : Form({{"ComboForm", formRow, 0, 0, 4500, 2400, "组合"},
                {
                    {"lblRange", kind<Label>, 120, 180, 1100, 255, "范围"},
                    {"cboDrop", kind<ComboBox>, 1320, 120, 1800, 300, "", {.tabIndex = 0}, {.style = ComboStyle::DropDown}},
                    {"cboSimple", kind<ComboBox>, 120, 600, 1800, 1200, "", {.tabIndex = 1}, {.style = ComboStyle::Simple}},
                    {"cboList", kind<ComboBox>, 2100, 600, 1800, 300, "", {.tabIndex = 2},
                     {.style = ComboStyle::DropDownList}},
                }})
    {
        for (const char *name : {"cboDrop", "cboSimple", "cboList"}) {
            ComboBox *box = control<ComboBox>(name);
            QObject::connect(box, &ComboBox::Click, this, [this, box] { clicks.push_back({box, box->listIndex()}); });
            for (const char *item : {"1000-2000", "2000-3000", "3000-4000"})
                box->addItem(QString::fromUtf8(item));
        }
    }

    struct Clicked {
        ComboBox *box;
        int listIndex;
        bool operator==(const Clicked &) const = default;
    };
    std::vector<Clicked> clicks;
};

TEST(ComboBox, AddItemChoosesNothingAndOnlyAChoiceRaisesClick)
{
    ComboForm form;
    for (const char *name : {"cboDrop", "cboSimple", "cboList"}) {
        ComboBox *box = form.control<ComboBox>(name);
        // Filled, nothing is chosen and the box shows nothing.
        EXPECT_EQ(box->listIndex(), -1) << name;
        EXPECT_EQ(box->text(), QString()) << name;
        box->setListIndex(1);
        EXPECT_EQ(box->text(), QStringLiteral("2000-3000")) << name;
        // An entry added later leaves the choice as it is.
        box->addItem(QStringLiteral("全部"));
        EXPECT_EQ(box->listIndex(), 1) << name;
        // ListIndex -1 takes the choice back, and is no choice: no Click.
        box->setListIndex(-1);
        EXPECT_EQ(box->listIndex(), -1) << name;
        EXPECT_EQ(box->text(), QString()) << name;
        EXPECT_THROW(box->setListIndex(4), RuntimeError) << name;
        EXPECT_EQ(form.clicks, (std::vector<ComboForm::Clicked>{{box, 1}})) << name;
        form.clicks.clear();
    }
}

// The arrow keys go on from the entry the edit field shows, whatever was chosen before it was
// edited; from an empty field, the first Down chooses the first entry.
TEST(ComboBox, TheArrowKeysGoOnFromTheEntryTheBoxShows)
{
    ComboForm form;
    forms::testing::showAndWait(&form);
    ComboBox *box = form.control<ComboBox>("cboDrop");
    box->setFocusOrFail();
    box->setListIndex(2);
    form.clicks.clear();
    const struct {
        QString typed;
        Qt::Key key;
        int chosen;
    } cases[] = {
        {QStringLiteral("1000-2000"), Qt::Key_Down, 1},
        {QString(), Qt::Key_Down, 0},
        {QStringLiteral("3000-4000"), Qt::Key_Up, 1},
    };
    for (const auto &c : cases) {
        box->dropDown()->lineEdit()->clear();
        keyboardType(c.typed);
        keyboardPress(c.key);
        EXPECT_EQ(box->listIndex(), c.chosen) << c.typed.toStdString();
        EXPECT_EQ(box->text(), box->list(c.chosen)) << c.typed.toStdString();
        EXPECT_EQ(form.clicks, (std::vector<ComboForm::Clicked>{{box, c.chosen}})) << c.typed.toStdString();
        form.clicks.clear();
    }
}

// The edit field keeps what the user types: it completes nothing by itself, and typing chooses
// nothing.
TEST(ComboBox, TypedTextStaysAsTyped)
{
    ComboForm form;
    forms::testing::showAndWait(&form);
    ComboBox *box = form.control<ComboBox>("cboDrop");
    box->setFocusOrFail();
    for (const QString &typed : {QStringLiteral("1"), QStringLiteral("2000"), QStringLiteral("3000-")}) {
        box->dropDown()->lineEdit()->clear();
        keyboardType(typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(box->dropDown()->lineEdit()->text(), typed);
        EXPECT_EQ(box->listIndex(), -1) << typed.toStdString();
    }
    EXPECT_TRUE(form.clicks.empty());
}

// Read by a screen reader, the box is called by its label whatever it shows; what it shows is its
// value, and the label is the one that labels it.
TEST(ComboBox, ItsNameIsItsLabelAndItsValueTheEntryShown)
{
    ComboForm form;
    ComboBox *box = form.control<ComboBox>("cboDrop");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box->accessibleWidget());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    for (int index : {-1, 1, 0}) {
        box->setListIndex(index);
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("范围")) << index;
        EXPECT_EQ(accessible->text(QAccessible::Value), index < 0 ? QString() : box->list(index)) << index;
    }
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(form.control<Label>("lblRange"));
    const auto labels = accessible->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.constFirst().first, label);
}

// The simple combo box's text set by the program shows its entry in the list, and chooses
// nothing: no Click.
TEST(ComboBox, TextSetByTheProgramRaisesNoClick)
{
    ComboForm form;
    forms::testing::showAndWait(&form);
    ComboBox *box = form.control<ComboBox>("cboSimple");
    box->setFocusOrFail();
    box->setText(QStringLiteral("2000-3000"));
    EXPECT_EQ(box->listIndex(), 1);
    box->setText(QStringLiteral("无"));
    EXPECT_EQ(box->listIndex(), -1);
    EXPECT_TRUE(form.clicks.empty());
}

} // namespace
