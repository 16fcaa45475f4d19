#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"

#include <QDir>
#include <QFontMetricsF>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace forms;

const Layout kPrintForm{
    {"frmPrint", formRow, 0, 0, 3450, 1530, "print"},
    {
        {"Label1", kind<Label>, 2400, 1200, 900, 255, "label"},
    },
};

class PrintingTest : public ::testing::Test {
protected:
    std::unique_ptr<Form> form = std::make_unique<Form>(kPrintForm);
    Form *client = form.get();
    QFontMetricsF metrics{client->printFont()};
};

// The inked pixels (anything but the background) of a band of the image.
QRect inkIn(const QImage &image, const QRect &band, QRgb background)
{
    QRect ink;
    const QRect r = band & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(PrintingTest, ItemsFollowEachOtherAndEachPrintEndsItsLine)
{
    client->print({"ab", "中文", "c"});
    client->print({"d"}, LineEnd::Stay);
    client->print({"e"});
    client->print({});
    const double ab = metrics.horizontalAdvance("ab");
    const double zh = metrics.horizontalAdvance("中文");
    const double line = metrics.lineSpacing();
    const std::vector<PrintedRun> expected = {
        {{0, 0}, "ab"},
        {QPointF(ab, 0).toPoint(), "中文"},
        {QPointF(ab + zh, 0).toPoint(), "c"},
        {QPointF(0, line).toPoint(), "d"},
        {QPointF(metrics.horizontalAdvance("d"), line).toPoint(), "e"},
    };
    EXPECT_EQ(client->printedRuns(), expected);
    EXPECT_EQ(client->printPosition(), QPointF(0, 3 * line));
}

TEST_F(PrintingTest, TabMovesToAColumnCountedFromOneInAverageCharacters)
{
    const double average = metrics.averageCharWidth();
    ASSERT_GT(average, 0);
    // The form font's average character is the half-width one.
    EXPECT_EQ(average, metrics.horizontalAdvance("x"));
    const double line = metrics.lineSpacing();
    struct Case {
        std::vector<PrintItem> items;
        QPointF textAt;
    };
    const std::vector<Case> cases = {
        {{Tab(1), "x"}, {0, 0}},
        {{Tab(10), "x"}, {9 * average, 0}},
        {{Tab(0), "x"}, {0, 0}},
        {{Tab(-7), "x"}, {0, 0}},
        {{"abc", Tab(4), "x"}, {3 * average, 0}},        // already at column 4: stays on the line
        {{"abcdefgh", Tab(3), "x"}, {2 * average, line}}, // past column 3: column 3 of the next line
    };
    for (const Case &c : cases) {
        client->cls();
        // Items are passed one Print at a time, staying on the line, as a list of them would print.
        for (const PrintItem &item : c.items)
            client->print({item}, LineEnd::Stay);
        ASSERT_FALSE(client->printedRuns().empty());
        EXPECT_EQ(client->printedRuns().back(), (PrintedRun{c.textAt.toPoint(), "x"})) << c.textAt.x();
    }
}

TEST_F(PrintingTest, ClsErasesPrintedTextAndPutsThePositionBackAtTheTopLeft)
{
    const QRgb background = client->image().pixel(0, 0);
    client->print({"第一行"});
    client->print({Tab(5), "第二行"});
    ASSERT_FALSE(inkIn(client->image(), client->image().rect(), background).isEmpty());
    client->cls();
    EXPECT_TRUE(inkIn(client->image(), client->image().rect(), background).isEmpty());
    EXPECT_TRUE(client->printedRuns().empty());
    EXPECT_EQ(client->printPosition(), QPointF(0, 0));
    client->print({"x"});
    EXPECT_EQ(client->printedRuns().front().position, QPoint(0, 0));
}

TEST_F(PrintingTest, FontSizeAndPictureGiveALargeTextOverTheBackgroundPicture)
{
    QImage cloud(150, 60, QImage::Format_RGB32);
    cloud.fill(QColor(120, 170, 230));
    QTemporaryFile file(QDir::tempPath() + "/cloudXXXXXX.bmp");
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(cloud.save(file.fileName(), "BMP"));

    client->cls();
    client->setFontSize(24);
    client->setPicture(Picture::fromFile(file.fileName()));
    client->print({"平均值为：45."});

    EXPECT_EQ(client->fontSize(), 24);
    EXPECT_EQ(client->printFont().pixelSize(), 32);
    // Only the printing font changed: the form and its controls keep theirs.
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(form->control<Label>("Label1")->font().pixelSize(), 12);
    const double line = QFontMetricsF(client->printFont()).lineSpacing();
    EXPECT_EQ(client->printPosition(), QPointF(0, line));

    const QImage shown = client->image();
    const QRgb sky = cloud.pixel(0, 0);
    const QRect text = inkIn(shown, QRect(0, 0, 150, 60), sky);
    EXPECT_EQ(text.top() < 12 && text.height() > 20, true) << text.top() << ' ' << text.height();
    EXPECT_GT(text.width(), 150 - 20);              // the text runs on past the picture...
    EXPECT_EQ(shown.pixel(149, 59) & 0xFFFFFF, sky & 0xFFFFFF); // ...which shows around it
    EXPECT_EQ(shown.pixelColor(10, 55).rgb() & 0xFFFFFF, sky & 0xFFFFFF);
    EXPECT_EQ(shown.pixelColor(200, 70), toQColor(SystemColor::ButtonFace)); // beyond the picture
    // The text is in the fore colour, over the picture.
    int foreground = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 150; ++x)
            foreground += shown.pixelColor(x, y) == toQColor(SystemColor::ButtonText);
    EXPECT_GT(foreground, 20);

    // Clearing keeps the picture.
    client->cls();
    EXPECT_TRUE(inkIn(client->image(), QRect(0, 0, 150, 60), sky).isEmpty());
}

TEST_F(PrintingTest, TextOfAnyLengthIsCutOffAtTheEdges)
{
    const QString longText(200000, QChar(0x56FE)); // 图
    for (int i = 0; i < 40; ++i)
        client->print({longText, "x"});
    const QImage shown = client->image();
    ASSERT_EQ(shown.size(), QSize(230, 102));
    const QRgb background = toQColor(SystemColor::ButtonFace).rgb();
    // Every visible line is inked up to the right edge.
    const QRect ink = inkIn(shown, shown.rect(), background);
    EXPECT_GE(ink.right(), 225);
    EXPECT_GE(ink.bottom(), 95);
    EXPECT_EQ(client->printPosition(), QPointF(0, 40 * metrics.lineSpacing()));
    ASSERT_EQ(client->printedRuns().size(), 80u);
    EXPECT_EQ(client->printedRuns()[0].text.size(), 200000);
    EXPECT_GT(client->printedRuns()[1].position.x(), 230); // past the right edge
}

} // namespace
