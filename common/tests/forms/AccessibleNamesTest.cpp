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
        // Left on the line, with a label further left on the same line and one above.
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
    },
};

TEST(AccessibleNames, ControlsWithoutCaptionsTakeTheLabelBesideThem)
{
    Form form(kBoxes);
    const std::pair<const char *, const char *> expected[] = {
        {"txtOnLine", "近"},      {"lstBelow", "列"},          {"txtTall", "上边"},
        {"txtAfterEmpty", "表单"}, {"fraGroup", "组"},         {"txtInside", "里"},
        {"txtAlone", "表单"},       {"txtOutside", "表单"},      {"txtTipped", "提示"},
        {"cmdPicture", "动作"},   {"imgFlag", ""},             {"picShown", "表单"},
        {"lblEmpty", ""},         {"lblHeading", "标题"},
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

TEST(Accessibility, NamesAreCaptionsOrTipTextsWhereAPictureShows)
{
    const Layout layout{{"frmA", formRow, 0, 0, 1500, 1500, "甲", {}},
                        {{"cmdPic", kind<CommandButton>, 0, 0, 500, 500, "", {.toolTipText = "调动"}, {.style = 1}},
                         {"cmdText", kind<CommandButton>, 0, 500, 500, 500, "退出", {.toolTipText = "离开"}},
                         {"lblText", kind<Label>, 0, 1000, 500, 500, "标签", {.toolTipText = "标签框"}}}};
    Form form(layout);
    EXPECT_EQ(form.control<CommandButton>("cmdPic")->accessibleName(), QStringLiteral("调动"));
    EXPECT_EQ(form.control<CommandButton>("cmdText")->accessibleName(), QStringLiteral("退出"));
    EXPECT_EQ(form.control<Label>("lblText")->accessibleName(), QStringLiteral("标签"));
    form.control<Label>("lblText")->setCaption(QStringLiteral("新"));
    EXPECT_EQ(form.control<Label>("lblText")->accessibleName(), QStringLiteral("新"));
}

} // namespace
