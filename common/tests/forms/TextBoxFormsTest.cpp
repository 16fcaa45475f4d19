// The text box's two forms, single- and multi-line, made from one row.
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;
namespace drive = forms::testing;

namespace {

// A form of 3000 by 3000 twips whose layout holds just the given control row, for a test that
// needs a box unlike the fixture's two.
Layout withRow(const ControlRow &row) { return {{"frmCheck", formRow, 0, 0, 3000, 3000, "check"}, {row}}; }

// A multi-line box and a single-line one on one form, both handled by the same KeyPress rule.
class TextBoxForms : public ::testing::Test {
protected:
    // The form member is already built here, so both boxes can be looked up by name; each must be
    // asked for by the class its row produced.
    TextBoxForms()
    {
        form.on(form.control<MultiLineTextBox>("txtLines"));
        form.on(form.control<TextBox>("txtLine"));
        drive::showAndWait(&form);
    }

    // Both rows name the same kind, TextBox; the multiLine property in the first is what turns it
    // into a MultiLineTextBox.
    struct Host : Form {
        Host()
            : Form({{"frmText", formRow, 0, 0, 4500, 3000, "text"},
                    {{"txtLines", kind<TextBox>, 0, 0, 3000, 1500, "",
                      {.tabIndex = 0}, {.multiLine = true, .scrollBars = ScrollBars::Vertical}},
                     {"txtLine", kind<TextBox>, 0, 1800, 3000, 375, "", {.tabIndex = 1}}}})
        {
        }
        // Upper-cases a, swallows x, counts changes.
        template <class Box>
        void on(Box *box)
        {
            // The key comes by reference and the box uses what the handler leaves in it: another
            // code replaces the character, 0 drops it. Typing "abxc" therefore enters "Abc".
            QObject::connect(box, &Box::KeyPress, this, [](short &key) {
                if (key == 'a')
                    key = 'A';
                else if (key == 'x')
                    key = 0;
            });
            // One counter serves both boxes, so a test sees the sum of their changes.
            QObject::connect(box, &Box::Change, this, [this] { ++changes; });
        }
        int changes = 0;
    } form;
};

TEST_F(TextBoxForms, TheRowsMultiLineChoosesTheFormAndBothShareKeyPressAndChange)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    auto *line = form.control<TextBox>("txtLine");
    // The multi-line box is no TextBox, so asking for it as one throws instead of returning a
    // pointer of the wrong type.
    EXPECT_THROW(form.control<TextBox>("txtLines"), LayoutError);

    for (QWidget *box : {static_cast<QWidget *>(lines), static_cast<QWidget *>(line)}) {
        drive::click(box);
        drive::type(box, QStringLiteral("abxc"));
    }
    EXPECT_EQ(lines->text(), QStringLiteral("Abc"));
    EXPECT_EQ(line->text(), QStringLiteral("Abc"));
    // Three changes for each box: a, b and c each raise one, while the swallowed x alters no text
    // and raises none.
    EXPECT_EQ(form.changes, 6);

    // Enter starts a new line of the multi-line box (a carriage return and a line feed) and
    // leaves the single-line box as it is.
    drive::click(lines);
    // A click may leave the cursor anywhere in the text; Ctrl+End puts it after "Abc" before the
    // new line is typed.
    drive::pressKey(lines, Qt::Key_End, Qt::ControlModifier);
    drive::type(lines, QStringLiteral("\rd"));
    EXPECT_EQ(lines->text(), QStringLiteral("Abc\r\nd"));
    lines->setText(QStringLiteral("one\r\ntwo"));
    // The widget itself holds a line break as one character, shown here as a line feed; text()
    // turns it back into CR LF.
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(lines->text(), QStringLiteral("one\r\ntwo"));
}

TEST_F(TextBoxForms, TheMultiLineTextFollowsEveryEditAfterItWasRead)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    // What the document holds, its paragraph separators as CR LF: the text read afresh.
    const auto whole = [&] {
        // The raw text keeps no-break spaces and line separators as they are, where toPlainText()
        // would turn them into spaces and line feeds and hide a difference.
        QString text = lines->document()->toRawText();
        return text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    };
    // Places the cursor, or with an anchor selects from there to the position. Positions count a
    // line break as one character: in "one", "two", "three", position 5 lies between the t and the
    // w of "two".
    const auto moveTo = [&](int position, int anchor = -1) {
        QTextCursor cursor = lines->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            cursor.setPosition(position, QTextCursor::KeepAnchor);
        lines->setTextCursor(cursor);
    };
    struct Step {
        const char *what;
        std::function<void()> edit;
    };
    // The steps build on each other and must keep their order. After the first three the lines are
    // "on", "e", "twiwo", "three"; Backspace at 3 joins the first two, Delete at 3 joins "one" and
    // "twiwo", and typing over 1 to 9 leaves "oZthree".
    const Step steps[] = {
        {"set", [&] { lines->setText(QStringLiteral("one\r\ntwo\r\nthree")); }},
        {"type in a line", [&] { moveTo(5); drive::type(lines, QStringLiteral("wi")); }},
        {"new line", [&] { moveTo(2); drive::type(lines, QStringLiteral("\r")); }},
        {"backspace over a line break", [&] { moveTo(3); drive::pressKey(lines, Qt::Key_Backspace); }},
        {"delete at a line's end", [&] { moveTo(3); drive::pressKey(lines, Qt::Key_Delete); }},
        {"a selection over lines typed over", [&] { moveTo(9, 1); drive::type(lines, QStringLiteral("Z")); }},
        {"paste of lines",
         [&] {
             // Mixes both kinds of line end with a no-break space and a line separator, the
             // characters that a conversion to plain text would change.
             QApplication::clipboard()->setText(QStringLiteral("p\r\nq\nr") + QChar(0x00A0) + QChar(0x2028) + "s");
             moveTo(1);
             drive::pressKey(lines, Qt::Key_V, Qt::ControlModifier);
         }},
        {"undo", [&] { drive::pressKey(lines, Qt::Key_Z, Qt::ControlModifier); }},
        {"redo", [&] { drive::pressKey(lines, Qt::Key_Y, Qt::ControlModifier); }},
        {"at the very end", [&] { drive::pressKey(lines, Qt::Key_End, Qt::ControlModifier); drive::type(lines, QStringLiteral("\r\r")); }},
        {"the last line removed", [&] { drive::pressKey(lines, Qt::Key_Backspace); drive::pressKey(lines, Qt::Key_Backspace); }},
        {"all selected, deleted", [&] { drive::pressKey(lines, Qt::Key_A, Qt::ControlModifier); drive::pressKey(lines, Qt::Key_Delete); }},
        {"typed into the empty box", [&] { drive::type(lines, QStringLiteral("a\rb")); }},
        {"set anew", [&] { lines->setText(QStringLiteral("x\r\n\r\ny")); }},
    };
    drive::click(lines);
    // The result is dropped on purpose: the first edit too must follow a read, so that a text kept
    // from that read would show up as stale. Later edits follow the read in the loop's check.
    lines->text();
    for (const Step &step : steps) {
        step.edit();
        EXPECT_EQ(lines->text(), whole()) << step.what;
    }
    // A fixed text as well, since the loop only compares two readings of the same document; the
    // empty middle line must survive.
    EXPECT_EQ(lines->text(), QStringLiteral("x\r\n\r\ny"));
}

TEST_F(TextBoxForms, ScrollBarsTwoGiveTheMultiLineBoxAVerticalBarAndWrappedLines)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(lines->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(lines->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The bar shows although the box is empty, as its policy does not depend on the length of the
    // text. This needs the form shown, which the fixture has done.
    EXPECT_TRUE(lines->verticalScrollBar()->isVisible());

    // With a horizontal bar the lines are no longer wrapped. This form is never shown, so only the
    // policies and the wrap mode are checked.
    Form both(withRow({"txtBoth", kind<TextBox>, 0, 0, 3000, 1500, "", {}, {.multiLine = true, .scrollBars = ScrollBars::Both}}));
    auto *box = both.control<MultiLineTextBox>("txtBoth");
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// Enter, Shift+Enter and the keypad's Enter each start a new line of a multi-line box, as a
// carriage return and a line feed, and each reaches the KeyPress handler as 13, which can take it
// away.
TEST(MultiLineKeys, EveryEnterStartsANewLineThroughKeyPress)
{
    struct Host : Form {
        Host()
            : Form({{"frmLines", formRow, 0, 0, 4500, 3000, "lines"},
                    {{"txtLines", kind<TextBox>, 0, 0, 3000, 1500, "", {.tabIndex = 0}, {.multiLine = true}}}})
        {
            QObject::connect(control<MultiLineTextBox>("txtLines"), &MultiLineTextBox::KeyPress, this, [this](short &key) {
                if (key == 13) {
                    // Counted before the key is taken away, so a swallowed Enter counts as well.
                    ++enters;
                    if (swallow)
                        key = 0;
                }
            });
        }
        int enters = 0;
        bool swallow = false;
    } form;
    drive::showAndWait(&form);
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    // By default Qt's editor answers Shift+Enter with a line separator inside the paragraph, not a
    // new paragraph, so the shifted keys need their own rows.
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enters[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Shift and the keypad's Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier},
    };
    for (const bool swallow : {false, true}) {
        for (const auto &enter : enters) {
            form.swallow = swallow;
            form.enters = 0;
            // Text and count start afresh for each of the eight rounds, four keys with and without
            // swallowing.
            lines->setText(QString());
            // The keyboard helpers below are given no widget, so the box must have the focus
            // first.
            lines->setFocus();
            drive::keyboardType(QStringLiteral("a"));
            drive::keyboardPress(enter.key, enter.modifiers);
            drive::keyboardType(QStringLiteral("b"));
            // The a stays lower-case here because this form's handler changes nothing but code 13.
            EXPECT_EQ(lines->text(), swallow ? QStringLiteral("ab") : QStringLiteral("a\r\nb")) << enter.what;
            EXPECT_EQ(form.enters, 1) << enter.what;
        }
    }
}

} // namespace
