// What a user sees of labels and of disabled controls, checked on their pixels.
#include "forms/basics/Colors.h"
#include "forms/kinds/CommandButton.h"
#include "forms/basics/DrawingSurface.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/ListBox.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"
#include "testing/Looks.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using namespace forms::testing;

const QColor kFrame = toQColor(SystemColor::WindowFrame);

const Layout kLabels{
    {"frmLabels", formRow, 0, 0, 6000, 3000, "labels"},
    {
        {"lblWhite", kind<Label>, 120, 120, 1500, 500, "",
         {.backColor = rgb(255, 255, 255), .foreColor = rgb(0, 0, 255)}, {.borderStyle = BorderStyle::FixedSingle}},
        {"lblFace", kind<Label>, 1800, 120, 1500, 500, "", {}, {.borderStyle = BorderStyle::FixedSingle}},
        {"lblInactive", kind<Label>, 3600, 120, 1500, 500, "",
         {.backColor = SystemColor::InactiveBorder}, {.borderStyle = BorderStyle::FixedSingle}},
        {"lblPlain", kind<Label>, 120, 900, 1500, 500, "", {.backColor = rgb(255, 255, 255)}},
        // A heading whose lower edge lies on the top edge of the bordered label of a later row,
        // and a text box of an earlier row over the right half of both.
        {"txtOver", kind<TextBox>, 3000, 1500, 1500, 1000, "", {.tabIndex = 0}},
        {"lblHeading", kind<Label>, 1800, 1500, 3000, 510, "题"},
        {"lblNumber", kind<Label>, 1800, 2000, 1800, 600, "123", {}, {.borderStyle = BorderStyle::FixedSingle}},
    },
};

TEST(LabelLooks, BorderStyleOneIsOneDarkLineOnAllFourSidesWhateverTheColours)
{
    Form form(kLabels);
    showAndWait(&form);
    struct Case {
        const char *label;
        std::optional<QColor> edge;
        QColor inside;
    };
    const Case cases[] = {
        {"lblWhite", kFrame, QColor(255, 255, 255)},
        {"lblFace", kFrame, toQColor(SystemColor::ButtonFace)},
        {"lblInactive", kFrame, toQColor(SystemColor::InactiveBorder)},
        {"lblPlain", QColor(255, 255, 255), QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        const QImage shown = shownImage(form.control<Label>(c.label));
        EXPECT_EQ(ringColour(shown), c.edge) << c.label;
        // No second, lighter or darker line inside: the back colour starts right there.
        EXPECT_EQ(ringColour(shown, 1), c.inside) << c.label;
    }
}

TEST(LabelLooks, ALaterLabelLiesOverAnEarlierOneAndUnderEveryTextBox)
{
    Form form(kLabels);
    showAndWait(&form);
    auto *number = form.control<Label>("lblNumber");
    auto *over = form.control<TextBox>("txtOver");
    QWidget *client = form.clientArea();
    const auto topAt = [&](QWidget *widget, QPoint at) { return client->childAt(widget->mapTo(client, at)); };
    EXPECT_EQ(topAt(number, QPoint(10, 0)), number);
    EXPECT_EQ(topAt(number, QPoint(number->width() - 2, 10)), over);
    // The heading leaves the number's border whole, up to where the text box covers it.
    const QImage shown = shownImage(number);
    const int uncovered = over->mapTo(client, QPoint(0, 0)).x() - number->mapTo(client, QPoint(0, 0)).x();
    EXPECT_EQ(ringColour(shown.copy(0, 0, uncovered, 1)), kFrame);
    EXPECT_EQ(ringColour(shown.copy(0, 0, 1, shown.height())), kFrame);
    EXPECT_EQ(ringColour(shown.copy(0, shown.height() - 1, uncovered, 1)), kFrame);
}

const Layout kDisabled{
    {"frmDisabled", formRow, 0, 0, 6000, 2000, "disabled"},
    {
        {"txtText", kind<TextBox>, 120, 120, 1500, 500, "文本框", {.tabIndex = 0, .backColor = rgb(255, 255, 255)}},
        {"cmdButton", kind<CommandButton>, 1800, 120, 1500, 500, "命令按钮", {.tabIndex = 1}},
        {"lblLabel", kind<Label>, 3600, 120, 1500, 500, "标签"},
        {"lblBlue", kind<Label>, 120, 900, 1500, 500, "蓝色", {.foreColor = rgb(0, 0, 255)}},
        {"txtRed", kind<TextBox>, 1800, 900, 1500, 500, "红色", {.tabIndex = 2, .foreColor = rgb(255, 0, 0)}},
    },
};

// Enabled, a control's text has its own colour; disabled, the grey-text colour (128, 128, 128),
// whatever its own.
TEST(DisabledLooks, TextIsGreyWhateverTheControlsTextColour)
{
    Form form(kDisabled);
    showAndWait(&form);
    struct Case {
        const char *control;
        QColor enabled;
    };
    const Case cases[] = {
        {"txtText", Qt::black}, {"cmdButton", Qt::black},        {"lblLabel", Qt::black},
        {"lblBlue", Qt::blue},  {"txtRed", QColor(255, 0, 0)},
    };
    const QColor grey(128, 128, 128);
    for (const Case &c : cases) {
        QWidget *widget = nullptr;
        for (Control *control : form.controls())
            if (control->name() == QLatin1String(c.control))
                widget = control->widget();
        ASSERT_NE(widget, nullptr) << c.control;
        // Inside the control's own frame, where only its text is drawn.
        const QRect text = widget->rect().adjusted(4, 4, -4, -4);
        // No text cursor; drawn without smoothing, the text's pixels are its colour itself.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->clearFocus();
        QFont font = widget->font();
        font.setStyleStrategy(QFont::NoAntialias);
        widget->setFont(font);
        EXPECT_EQ(darkestPixel(shownImage(widget), text), c.enabled) << c.control;
        widget->setEnabled(false);
        EXPECT_EQ(darkestPixel(shownImage(widget), text), grey) << c.control;
    }
}

// A surface with a single-line border draws it in the window-frame colour, as a label does.
class FramedSurface : public DrawingSurface {
public:
    explicit FramedSurface(QWidget *parent) : DrawingSurface(parent) { setBorderWidth(1); }
};

TEST(Borders, ASingleLineBorderIsInTheWindowFrameColour)
{
    QWidget window;
    FramedSurface surface(&window);
    surface.setGeometry(0, 0, 40, 30);
    const QImage shown = surface.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 0), QPoint(0, 15)})
        EXPECT_EQ(shown.pixelColor(corner), toQColor(SystemColor::WindowFrame)) << corner.x() << "," << corner.y();
    EXPECT_NE(shown.pixelColor(20, 15), toQColor(SystemColor::WindowFrame));
}

// A caption too wide for a label one line high is drawn whole on its line, narrowed to the label;
// one that fits keeps its own width, and a label high enough for two lines wraps it.
TEST(LabelLooks, OnlyACaptionTooWideForItsOneLineIsNarrowed)
{
    const Layout layout{{"frmLabels", formRow, 0, 0, 6000, 3000, "labels"},
                        {{"lblWide", kind<Label>, 120, 120, 1500, 255, "字符总数为：12345678", {.backColor = rgb(255, 255, 255)}},
                         {"lblShort", kind<Label>, 120, 600, 4500, 255, "字符", {.backColor = rgb(255, 255, 255)}},
                         {"lblTwoLines", kind<Label>, 120, 1200, 1500, 600, "字符总数为：12345678",
                          {.backColor = rgb(255, 255, 255)}}}};
    Form form(layout);
    showAndWait(&form);
    // The columns and rows that hold ink.
    const auto inked = [](const QImage &image) {
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const auto *wide = form.control<Label>("lblWide");
    const QRect wideInk = inked(shownImage(form.control<Label>("lblWide")));
    const int natural = wide->fontMetrics().horizontalAdvance(wide->caption());
    ASSERT_GT(natural, wide->width());
    // Whole: the ink reaches across the label, to its last pixels.
    EXPECT_GE(wideInk.right(), wide->width() - 1 - wide->width() / 20) << "cut or narrowed too far";
    EXPECT_LE(wideInk.left(), wide->width() / 20);

    auto *shortLabel = form.control<Label>("lblShort");
    const QRect shortInk = inked(shownImage(shortLabel));
    const int shortNatural = shortLabel->fontMetrics().horizontalAdvance(shortLabel->caption());
    EXPECT_LE(shortInk.right(), shortNatural + 1) << "stretched";

    auto *twoLines = form.control<Label>("lblTwoLines");
    const QRect twoInk = inked(shownImage(twoLines));
    EXPECT_GT(twoInk.bottom(), twoLines->fontMetrics().lineSpacing()) << "not wrapped to a second line";
}

} // namespace
