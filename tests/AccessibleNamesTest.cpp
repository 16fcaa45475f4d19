// Every form of the suite as assistive tools read it: each control's accessible name and role.
#include "EveryForm.h"
#include "forms/kinds/Label.h"

#include <QAccessible>
#include <QHash>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// What each kind reads as. A combo box is one, whether simple or with a drop-down list.
QAccessible::Role expectedRole(const QString &kind)
{
    static const QHash<QString, QAccessible::Role> roles{
        {QStringLiteral("CommandButton"), QAccessible::Button}, {QStringLiteral("TextBox"), QAccessible::EditableText},
        {QStringLiteral("Label"), QAccessible::StaticText},     {QStringLiteral("Frame"), QAccessible::Grouping},
        {QStringLiteral("OptionButton"), QAccessible::RadioButton}, {QStringLiteral("Image"), QAccessible::Graphic},
        {QStringLiteral("PictureBox"), QAccessible::Canvas},    {QStringLiteral("ListBox"), QAccessible::List},
        {QStringLiteral("ComboBox"), QAccessible::ComboBox},    {QStringLiteral("DataGrid"), QAccessible::Table},
        {QStringLiteral("UserControl"), QAccessible::Grouping},
    };
    return roles.value(kind, QAccessible::NoRole);
}

// The names that the layouts' own words give the controls without a caption: the label beside
// each, the table a grid shows, the form's caption where nothing else names an input. A row
// counts where its form is in this build.
// Boxes named by one label are told apart by their place among its boxes, in the description;
// the others' description is their tip text, if any.
struct NamedByLayout {
    const char *form;
    const char *control;
    const char *name;
    const char *description = nullptr;
};
constexpr NamedByLayout kNamedByLayout[] = {
    {"frmStaffTransfer", "txtName", "输入职工姓名"},
    {"frmStaffTransfer", "cboDept", "全校部门名称"},
    {"frmStaffTransfer", "cmdMove", "调动"},
    {"frmSketch", "picPad", "画图"},
    {"frmScoreEntry", "txtCode", "学号"},
    {"frmScoreEntry", "txtScore", "成绩"},
    {"frmScoreEntry", "lstStu", "学号  成绩"},
    {"frmScoreEntry", "fraStu", "输入学生信息"},
    {"frmTextCount", "Text1", "统计与转换"},
    {"frmPayQuery", "Combo1", "月收入范围"},
    {"frmPayQuery", "DataGrid1", "职工基本信息"},
    {"frmLoginQuiz_1", "txtPassword", "输入密码"},
    {"frmLoginQuiz_2", "txtAnswer", "+ ="},
    {"Form1", "Text1", "随机产生的三个数：", "第1个，共3个"},
    {"Form1", "Text3", "随机产生的三个数：", "第2个，共3个"},
    {"Form1", "Text2", "随机产生的三个数：", "第3个，共3个"},
    {"Form1", "Text4", "计算平均值："},
    {"frmObjectNames", "txtEx", "文本框"},
    {"frmObjectNames", "lblEx", "标签框"},
    {"frmWelcome", "cmdShow", "显示"},
    {"frmWelcome", "cmdHide", "隐藏"},
};

// Names made of labels that the form's handlers fill: the name follows the captions.
struct NamedByCaptions {
    const char *form;
    const char *control;
    std::vector<std::pair<const char *, const char *>> captions;
    const char *name;
};
const NamedByCaptions kNamedByCaptions[] = {
    {"frmLoginQuiz_2", "txtAnswer", {{"Label1", "946"}, {"Label2", "292"}}, "946 + 292 ="},
    {"frmLoginQuiz_2", "txtAnswer", {{"Label1", "100"}, {"Label2", "999"}}, "100 + 999 ="},
};

TEST(AccessibleNames, EveryControlOfEveryFormIsNamedAndTellsWhatItIs)
{
    ASSERT_FALSE(everyForm().empty());
    for (const EveryFormEntry &entry : everyForm()) {
        const BuiltLayout built = entry.make();
        ASSERT_NE(built.host, nullptr) << entry.name;
        if (built.form) {
            QAccessibleInterface *window = QAccessible::queryAccessibleInterface(built.form);
            ASSERT_NE(window, nullptr) << entry.name;
            EXPECT_EQ(window->role(), QAccessible::Window) << entry.name;
            EXPECT_EQ(window->text(QAccessible::Name).toStdString(), built.form->caption().toStdString()) << entry.name;
        }
        for (const ControlRow &row : entry.layout().controls) {
            const QString where = QStringLiteral("%1.%2").arg(QString::fromLatin1(entry.name), row.name);
            Control *control = built.host->control<Control>(row.name);
            QWidget *named = control->accessibleWidget();
            if (!named)
                continue;  // timers, menus (the toolkit's own items), dialogs and data controls
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(named);
            ASSERT_NE(accessible, nullptr) << qPrintable(where);
            const QString name = accessible->text(QAccessible::Name);
            EXPECT_EQ(accessible->role(), expectedRole(QString::fromLatin1(row.kind->name))) << qPrintable(where);
            if (control->takesFocus()) {
                EXPECT_FALSE(name.isEmpty()) << qPrintable(where) << ": an input without a name";
            }
            // A control that is shown is never called by its code name.
            if (named->isVisibleTo(built.owner.get())) {
                EXPECT_NE(name.toStdString(), row.name.toStdString()) << qPrintable(where);
            }
        }
        for (const NamedByLayout &expected : kNamedByLayout) {
            if (QLatin1String(expected.form) != QLatin1String(entry.name))
                continue;
            Control *control = built.host->control<Control>(QString::fromLatin1(expected.control));
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control->accessibleWidget());
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), expected.name)
                << entry.name << "." << expected.control;
            const QString description = expected.description ? QString::fromUtf8(expected.description) : control->widget()->toolTip();
            EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), description.toStdString())
                << entry.name << "." << expected.control;
        }
        for (const NamedByCaptions &expected : kNamedByCaptions) {
            if (QLatin1String(expected.form) != QLatin1String(entry.name))
                continue;
            for (const auto &[label, caption] : expected.captions)
                built.host->control<Label>(QString::fromLatin1(label))->setCaption(QString::fromUtf8(caption));
            Control *control = built.host->control<Control>(QString::fromLatin1(expected.control));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(control->accessibleWidget())->text(QAccessible::Name).toStdString(),
                      expected.name)
                << entry.name << "." << expected.control;
        }
    }
}

} // namespace
