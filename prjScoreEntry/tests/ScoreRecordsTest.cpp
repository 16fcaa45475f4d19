/*
 * Checks the two text forms of an entry without opening the form: the line shown in the list and
 * the record written to the score file. Each test walks a table of student numbers and scores and
 * compares the whole result, so padding, quotes and line ends count too.
 */
#include "ScoreRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreRecords, ListLineHasTheNumberInTenCharactersThenTheScore)
{
    struct Case {
        const char *code;
        short score;
        const char *line;
    };
    // The number is padded to ten characters and one space follows: "A01" gets 7 + 1 spaces before
    // 95, and an empty number leaves 11 before 0.
    const Case cases[] = {
        {"", 0, "           0"},
        {"A01", 95, "A01        95"},
        {"0123456789", -32768, "0123456789 -32768"},
        {"张三", 32767, "张三         32767"},  // a Chinese character is one character wide
        {"20260001234", 7, "20260001234 7"},  // longer than ten: shown in full
    };
    for (const Case &c : cases)
        EXPECT_EQ(listLine(QString::fromUtf8(c.code), c.score), QString::fromUtf8(c.line)) << c.code;
}

TEST(ScoreRecords, RecordBytes)
{
    struct Case {
        const char *code;
        short score;
        QByteArray bytes;
    };
    // The literal with a"b,c is split because a hex escape takes in all hex digits that follow:
    // \x22a would be read as one escape.
    const Case cases[] = {
        {"A01", 95, "\x22\x41\x30\x31\x22\x2C\x39\x35\x0D\x0A"},
        {"B7", -5, "\x22\x42\x37\x22\x2C\x2D\x35\x0D\x0A"},
        {"", 0, "\x22\x22\x2C\x30\x0D\x0A"},
        {"张三", 60, "\x22\xD5\xC5\xC8\xFD\x22\x2C\x36\x30\x0D\x0A"},
        {"€5", 7, "\x22\x80\x35\x22\x2C\x37\x0D\x0A"},  // the code page's one single byte above 0x7F
        {"a\"b,c", 1, "\x22" "a\"b,c" "\x22\x2C\x31\x0D\x0A"},  // nothing doubled or escaped
        {"x", 32767, "\"x\",32767\r\n"},
        {"x", -32768, "\"x\",-32768\r\n"},
        {"x", 100, "\"x\",100\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scoreRecord(QString::fromUtf8(c.code), c.score), c.bytes) << c.code << " " << c.score;
}

} // namespace
