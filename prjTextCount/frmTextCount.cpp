/*
 * Counts the characters of one text box by class and converts their case, each from a menu item.
 * Every click is complete in itself: it reads the whole text afresh, and the form keeps no count
 * between clicks. Counts go to the label and leave the text alone; conversions replace the text
 * and leave the label, so a count on show can be older than the text.
 */
#include "frmTextCount.h"

#include "TextCounts.h"

#include "text/Conversions.h"
#include "text/Strings.h"

using namespace forms;

namespace {

// The .container name hangs an item under its menu, and items appear in row order. The form's
// height of 1425 twips, 95 pixels, is the area below the menu bar.
const Layout kLayout{
    {"frmTextCount", formRow, 165, 735, 2085, 1425, "统计与转换", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"Text1", kind<TextBox>, 120, 0, 1815, 975, "",
         {.tabIndex = 0}, {.multiLine = true, .scrollBars = ScrollBars::Vertical}},
        {"Label1", kind<Label>, 240, 1080, 1695, 255, "", {.tabIndex = 1}},
        {"mnuCal", kind<MenuItem>, 0, 0, 0, 0, "统计字数"},
        {"mnuTotal", kind<MenuItem>, 0, 0, 0, 0, "总字数", {.container = "mnuCal"}},
        {"mnuNum", kind<MenuItem>, 0, 0, 0, 0, "数字数", {.container = "mnuCal"}},
        {"mnuLow", kind<MenuItem>, 0, 0, 0, 0, "小写数", {.container = "mnuCal"}},
        {"mnuCap", kind<MenuItem>, 0, 0, 0, 0, "大写数", {.container = "mnuCal"}},
        {"mnuChange", kind<MenuItem>, 0, 0, 0, 0, "转换"},
        {"mnuToLow", kind<MenuItem>, 0, 0, 0, 0, "大写转小写", {.container = "mnuChange"}},
        {"mnuToCap", kind<MenuItem>, 0, 0, 0, 0, "小写转大写", {.container = "mnuChange"}},
    },
};

} // namespace

const Layout &frmTextCount::layout() { return kLayout; }

frmTextCount::frmTextCount()
    : Form(layout()),
      Text1(control<MultiLineTextBox>("Text1")),
      Label1(control<Label>("Label1")),
      mnuCal(control<MenuItem>("mnuCal")),
      mnuTotal(control<MenuItem>("mnuTotal")),
      mnuNum(control<MenuItem>("mnuNum")),
      mnuLow(control<MenuItem>("mnuLow")),
      mnuCap(control<MenuItem>("mnuCap")),
      mnuChange(control<MenuItem>("mnuChange")),
      mnuToLow(control<MenuItem>("mnuToLow")),
      mnuToCap(control<MenuItem>("mnuToCap"))
{
    // mnuCal and mnuChange get no handler; they only open their lists.
    on(mnuTotal, &MenuItem::Click, &frmTextCount::mnuTotal_Click);
    on(mnuNum, &MenuItem::Click, &frmTextCount::mnuNum_Click);
    on(mnuLow, &MenuItem::Click, &frmTextCount::mnuLow_Click);
    on(mnuCap, &MenuItem::Click, &frmTextCount::mnuCap_Click);
    on(mnuToLow, &MenuItem::Click, &frmTextCount::mnuToLow_Click);
    on(mnuToCap, &MenuItem::Click, &frmTextCount::mnuToCap_Click);
}

// size() counts 16-bit units: a, a line break and b make 4, and a character beyond U+FFFF counts
// as two.
void frmTextCount::mnuTotal_Click() { Label1->setCaption("总字符数为：" + numberText(double(Text1->text().size()))); }

// The counters are wider than 16 bits: a long text shows its true count.
void frmTextCount::mnuNum_Click()
{
    Label1->setCaption("数字字符总数为：" + numberText(double(countCodes(Text1->text(), kDigits))));
}

void frmTextCount::mnuLow_Click()
{
    Label1->setCaption("小写字母总数为：" + numberText(double(countCodes(Text1->text(), kLowerCase))));
}

void frmTextCount::mnuCap_Click()
{
    Label1->setCaption("大写字母总数为：" + numberText(double(countCodes(Text1->text(), kUpperCase))));
}

// Characters without a case, such as digits and line breaks, come back unchanged, so the text can
// be written back whole.
void frmTextCount::mnuToLow_Click() { Text1->setText(lowerCase(Text1->text())); }

void frmTextCount::mnuToCap_Click() { Text1->setText(upperCase(Text1->text())); }
