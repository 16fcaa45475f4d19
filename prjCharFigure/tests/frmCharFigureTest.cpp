#include "frmCharFigure.h"

#include "RepeatText.h"

#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace forms;
namespace drive = forms::testing;

TEST(RepeatText, JoinsCountCopiesAndGivesEmptyTextForNoneOrFewer)
{
    struct Case {
        short count;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {1, "国", "国"},          {3, "ab", "ababab"}, {11, "*", "***********"}, {0, "ab", ""},
        {-1, "ab", ""},           {-32768, "x", ""},   {4, "", ""},             {2, "中a", "中a中a"},
    };
    for (const Case &c : cases) {
        const QString result = RepeatText(c.count, c.text);
        EXPECT_EQ(result, c.expected) << c.count << ' ' << c.text.toStdString();
        EXPECT_FALSE(result.isNull()) << "empty text, not nothing";
    }
}

// One printed line as a user reads it: the column it starts in and its text.
struct Row {
    int column;
    QString text;

    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &row, std::ostream *os) { *os << "col " << row.column << " \"" << row.text.toStdString() << '"'; }

class frmCharFigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = &drive::startProgram<frmCharFigure>();
        client = form;
        metrics = QFontMetricsF(client->printFont());
    }

    // The lines of the form, by line number from 0, put together from what was printed.
    std::map<int, Row> rows() const
    {
        std::map<int, Row> lines;
        for (const PrintedRun &run : client->printedRuns()) {
            const int line = qRound(run.position.y() / metrics.lineSpacing());
            auto found = lines.find(line);
            if (found == lines.end())
                lines[line] = {qRound(run.position.x() / metrics.averageCharWidth()) + 1, run.text};
            else
                found->second.text += run.text;
        }
        return lines;
    }

    // The rows the figure should have for a text: the columns 10, 12, ... 20 on lines 1 to 6.
    static std::map<int, Row> figureOf(const QString &text)
    {
        std::map<int, Row> lines;
        const int copies[] = {10, 10, 10, 10, 10, 11};
        for (int i = 1; i <= 6; ++i)
            lines[i] = {2 * i + 8, text.repeated(copies[i - 1])};
        return lines;
    }

    // Whether any pixel of the band differs from the background.
    bool inked(const QRect &band) const
    {
        const QImage shown = client->image();
        const QRgb background = toQColor(SystemColor::ButtonFace).rgb();
        const QRect r = band & shown.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shown.pixel(x, y) != background)
                    return true;
        return false;
    }

    drive::ScriptedModal modal;
    frmCharFigure *form = nullptr;
    frmCharFigure *client = nullptr;
    QFontMetricsF metrics{QFont()};
};

TEST_F(frmCharFigureTest, AClickAsksForATextAndPrintsTheSlantedBlock)
{
    modal.type("国");
    drive::click(client->clientArea(), {200, 90});
    ASSERT_EQ(modal.prompts(), (std::vector<drive::Prompt>{{drive::Prompt::InputBox, "显示图形", forms::MsgBoxStyle::OkOnly, "请输入一个字符"}}));
    EXPECT_EQ(rows(), figureOf("国"));

    // On screen: the first line stays empty, and each row's ink starts in its column.
    const int line = int(metrics.lineSpacing());
    const double column = metrics.averageCharWidth();
    EXPECT_FALSE(inked(QRect(0, 0, 230, line)));
    for (int i = 1; i <= 6; ++i) {
        const int left = int((2 * i + 8 - 1) * column);
        EXPECT_FALSE(inked(QRect(0, i * line, left, line))) << "row " << i;
        EXPECT_TRUE(inked(QRect(left, i * line, int(column) * 2, line))) << "row " << i;
    }
}

TEST_F(frmCharFigureTest, ATwoCharacterTextIsRepeatedWholeAndCutOffAtTheRightEdge)
{
    modal.type("ab");
    drive::click(client->clientArea());
    const std::map<int, Row> printed = rows();
    EXPECT_EQ(printed, figureOf("ab"));
    EXPECT_EQ(printed.at(1).text.size(), 20);
    EXPECT_EQ(printed.at(6).text.size(), 22);
    // Row 6 starts at column 20 and runs past the form's 230 pixels; the last pixels still show ink.
    const int line = int(metrics.lineSpacing());
    EXPECT_TRUE(inked(QRect(220, 6 * line, 10, line)));
}

TEST_F(frmCharFigureTest, CancelOrAnEmptyEntryPrintsSevenEmptyLines)
{
    for (const bool cancel : {true, false}) {
        if (cancel)
            modal.cancelInput();
        else
            modal.type("");
        drive::click(client->clientArea());
        EXPECT_TRUE(client->printedRuns().empty()) << cancel;
        EXPECT_FALSE(inked(client->rect())) << cancel;
        EXPECT_EQ(client->printPosition(), QPointF(0, 7 * metrics.lineSpacing())) << cancel;
    }
}

TEST_F(frmCharFigureTest, ASecondClickReplacesTheFigure)
{
    modal.type("国");
    modal.type("*");
    drive::click(client->clientArea());
    const QImage first = client->image();
    drive::click(client->clientArea());
    EXPECT_EQ(rows(), figureOf("*"));
    EXPECT_NE(client->image(), first);

    // The same as a single click with the second text on a fresh form.
    const QImage second = client->image();
    client->cls();
    modal.type("*");
    drive::click(client->clientArea());
    EXPECT_EQ(client->image(), second);

    // A cancelled second click still clears the figure.
    modal.cancelInput();
    drive::click(client->clientArea());
    EXPECT_FALSE(inked(client->rect()));
}

TEST_F(frmCharFigureTest, ATextOfAnyLengthPrintsWithoutFailing)
{
    const QString longText = QString("图").repeated(40000);
    modal.type(longText);
    drive::click(client->clientArea());
    const std::map<int, Row> printed = rows();
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed.at(6).text.size(), 11 * 40000);
    EXPECT_EQ(printed.at(1).column, 10);
    EXPECT_FALSE(Program::hasEnded());
}

} // namespace
