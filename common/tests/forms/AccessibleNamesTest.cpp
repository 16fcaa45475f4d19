// The rule that names each control for assistive tools from the form's own words.
#include "dialogs/Modal.h"
#include "files/Picture.h"
#include "forms/hosting/Application.h"
#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/ListBox.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"
#include "testing/Mouse.h"
#include "testing/ScriptedModal.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace forms;

QString nameOf(Control *control)
{
    return QAccessible::queryAccessibleInterface(control->accessibleWidget())->text(QAccessible::Name);
}

// The layout puts each box somewhere against the labels around it.
const Layout kBoxes{
    {"frmBoxes", formRow, 0, 0, 7000, 4000, "表单"},
    {
        // Left on the line, with a label further left on the same line and one above: the
        // words of the line, in reading order.
        {"lblHeading", kind<Label>, 120, 120, 3000, 255, "标题"},
        {"lblFar", kind<Label>, 120, 600, 600, 255, "远"},
        {"lblNear", kind<Label>, 900, 600, 600, 255, "近"},
        {"txtOnLine", kind<TextBox>, 1560, 540, 1000, 375, "", {.tabIndex = 0}},
        // Right below a label, which overlaps its top a little, as a column heading does.
        {"lblColumn", kind<Label>, 3300, 120, 1200, 255, "列"},
        {"lstBelow", kind<ListBox>, 3300, 360, 1200, 900, "", {.tabIndex = 1}},
        // A label above and another on the line but far left: the nearer one above names it.
        {"lblTall", kind<Label>, 120, 1500, 600, 255, "左边"},
        {"lblOver", kind<Label>, 2000, 1020, 1200, 255, "上边"},
        {"txtTall", kind<TextBox>, 2000, 1320, 1800, 900, "", {.tabIndex = 2}},
        // An empty label (a result) names nothing, and one with a control between names nothing
        // either; a label inside a frame names only what is inside it; the frame's caption names
        // the frame, not a box in it with no label of its own (that takes the form's caption).
        {"lblEmpty", kind<Label>, 4700, 600, 600, 255, ""},
        {"txtAfterEmpty", kind<TextBox>, 5400, 540, 1000, 375, "", {.tabIndex = 3}},
        {"fraGroup", kind<Frame>, 120, 2400, 3000, 1400, "组", {.tabIndex = 4}},
        {"lblInside", kind<Label>, 120, 360, 600, 255, "里", {.container = "fraGroup"}},
        {"txtInside", kind<TextBox>, 840, 300, 1000, 375, "", {.tabIndex = 5, .container = "fraGroup"}},
        {"txtAlone", kind<TextBox>, 840, 840, 1000, 375, "", {.tabIndex = 6, .container = "fraGroup"}},
        {"txtOutside", kind<TextBox>, 3300, 2700, 1000, 375, "", {.tabIndex = 7}},
        // A tip text comes before the label beside.
        {"txtTipped", kind<TextBox>, 3300, 3300, 1000, 375, "", {.tabIndex = 8, .toolTipText = "提示"}},
        // A graphical button by its tip; a picture by the file it shows.
        {"cmdPicture", kind<CommandButton>, 4700, 1500, 600, 600, "", {.tabIndex = 9, .toolTipText = "动作"},
         {.style = ButtonStyle::Graphical}},
        {"imgFlag", kind<Image>, 5400, 1500, 600, 600, ""},
        {"picShown", kind<PictureBox>, 4700, 2400, 1200, 900, "", {.tabIndex = 10}},
        // A caption comes before a tip text.
        {"cmdText", kind<CommandButton>, 6100, 3000, 800, 375, "退出", {.tabIndex = 11, .toolTipText = "离开"}},
        {"lblTipped", kind<Label>, 6100, 3600, 800, 255, "标签", {.toolTipText = "标签框"}},
    },
};

TEST(AccessibleNames, ControlsWithoutCaptionsTakeTheLabelBesideThem)
{
    Form form(kBoxes);
    const std::pair<const char *, const char *> expected[] = {
        {"txtOnLine", "远 近"},    {"lstBelow", "列"},          {"txtTall", "上边"},
        {"txtAfterEmpty", "表单"}, {"fraGroup", "组"},         {"txtInside", "里"},
        {"txtAlone", "表单"},       {"txtOutside", "表单"},      {"txtTipped", "提示"},
        {"cmdPicture", "动作"},   {"imgFlag", ""},             {"picShown", "表单"},
        {"lblEmpty", ""},         {"lblHeading", "标题"},        {"cmdText", "退出"},
        {"lblTipped", "标签"},
    };
    for (const auto &[control, name] : expected)
        EXPECT_EQ(nameOf(form.control<Control>(control)).toStdString(), name) << control;
}

// A picture is named by the file it shows, as the program names that file, and anew with
// every picture.
TEST(AccessibleNames, APictureIsNamedByItsFile)
{
    Form form(kBoxes);
    auto *flag = form.control<Image>("imgFlag");
    auto *pad = form.control<PictureBox>("picShown");
    flag->setPicture(loadPicture(QStringLiteral("e:\\coursework\\第3章\\可执行文件\\中国.gif")));
    EXPECT_EQ(nameOf(flag).toStdString(), "中国");
    flag->setPicture(loadPicture(QStringLiteral("E:\\COURSEWORK\\第3章\\可执行文件\\美国.GIF")));
    EXPECT_EQ(nameOf(flag).toStdString(), "美国");
    pad->setPicture(loadPicture(QStringLiteral("e:\\coursework\\第2章\\可执行文件\\Clouds.jpg")));
    EXPECT_EQ(nameOf(pad).toStdString(), "Clouds");
}

QString descriptionOf(Control *control)
{
    return QAccessible::queryAccessibleInterface(control->accessibleWidget())->text(QAccessible::Description);
}

// Lines of labels and rows of boxes.
const Layout kLines{
    {"frmLines", formRow, 0, 0, 9000, 4500, "行"},
    {
        // Beside a labelled box, a box of another kind and a box of another height are no row.
        {"lblKind", kind<Label>, 240, 180, 600, 255, "种类"},
        {"txtKind", kind<TextBox>, 960, 120, 900, 375, "", {.tabIndex = 0}},
        {"cboKind", kind<ComboBox>, 1980, 120, 900, 375, "", {.tabIndex = 1}},
        {"lblHigh", kind<Label>, 4200, 180, 600, 255, "高"},
        {"txtLow", kind<TextBox>, 4920, 120, 900, 375, "", {.tabIndex = 2}},
        {"txtHigh", kind<TextBox>, 5940, 120, 900, 900, "", {.tabIndex = 3}},
        // A sum: the numbers, "+" and "=" before the answer box, all on its line.
        {"lblFirst", kind<Label>, 240, 1320, 975, 615, ""},
        {"lblPlus", kind<Label>, 1320, 1440, 255, 255, "+"},
        {"lblSecond", kind<Label>, 1560, 1320, 975, 615, ""},
        {"lblEquals", kind<Label>, 2640, 1440, 495, 375, "="},
        {"txtSum", kind<TextBox>, 2880, 1320, 1095, 615, "", {.tabIndex = 4}},
        // A box between two labels: the one before it names it, not the nearer one after it.
        {"lblBefore", kind<Label>, 5000, 2260, 600, 255, "前"},
        {"txtBetween", kind<TextBox>, 5760, 2200, 900, 375, "", {.tabIndex = 5}},
        {"lblAfter", kind<Label>, 6720, 2260, 600, 255, "后"},
        // A label that shows a result, on the line of the label that says what it is.
        {"lblPrice", kind<Label>, 5000, 2960, 600, 255, "单价"},
        {"lblPriceShown", kind<Label>, 5700, 2960, 900, 255, ""},
        // A row of four boxes under a heading that only the first stands under.
        {"lblRow", kind<Label>, 240, 3300, 900, 255, "四个数"},
        {"txtRow1", kind<TextBox>, 240, 3600, 900, 375, "", {.tabIndex = 6}},
        {"txtRow2", kind<TextBox>, 1260, 3600, 900, 375, "", {.tabIndex = 7}},
        {"txtRow3", kind<TextBox>, 2280, 3600, 900, 375, "", {.tabIndex = 8}},
        {"txtRow4", kind<TextBox>, 3300, 3600, 900, 375, "", {.tabIndex = 9}},
    },
};

// A box whose line holds several labels before it is called by their words in reading order;
// boxes named by one label are told apart by their place among its boxes.
TEST(AccessibleNames, LinesOfLabelsAndRowsOfBoxes)
{
    Form form(kLines);
    const struct {
        const char *control;
        const char *name;
        const char *description;
    } expected[] = {
        {"txtSum", "+ =", ""},
        {"lblPriceShown", "", ""},
        {"txtBetween", "前", ""},
        {"txtRow1", "四个数", "第1个，共4个"},
        {"txtRow2", "四个数", "第2个，共4个"},
        {"txtRow3", "四个数", "第3个，共4个"},
        {"txtRow4", "四个数", "第4个，共4个"},
        {"txtKind", "种类", ""},
        {"cboKind", "行", ""},
        {"txtLow", "高", ""},
        {"txtHigh", "行", ""},
    };
    for (const auto &[control, name, description] : expected) {
        EXPECT_EQ(nameOf(form.control<Control>(control)).toStdString(), name) << control;
        EXPECT_EQ(descriptionOf(form.control<Control>(control)).toStdString(), description) << control;
    }
}

// A name follows the captions it is made of as a handler changes them.
TEST(AccessibleNames, NamesFollowTheCaptionsTheyAreMadeOf)
{
    Form form(kLines);
    auto *first = form.control<Label>("lblFirst");
    auto *second = form.control<Label>("lblSecond");
    auto *sum = form.control<TextBox>("txtSum");
    first->setCaption(QStringLiteral("946"));
    second->setCaption(QStringLiteral("292"));
    EXPECT_EQ(nameOf(sum), QStringLiteral("946 + 292 ="));
    second->setCaption(QStringLiteral("105"));
    EXPECT_EQ(nameOf(sum), QStringLiteral("946 + 105 ="));
    form.control<Label>("lblRow")->setCaption(QStringLiteral("数"));
    for (const char *box : {"txtRow1", "txtRow4"})
        EXPECT_EQ(nameOf(form.control<Control>(box)), QStringLiteral("数")) << box;
    // A label's own name is its caption, anew.
    form.control<Label>("lblPrice")->setCaption(QStringLiteral("新"));
    EXPECT_EQ(nameOf(form.control<Control>("lblPrice")), QStringLiteral("新"));
    EXPECT_EQ(nameOf(form.control<Control>("lblPriceShown")), QString());
}

} // namespace
