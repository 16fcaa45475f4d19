#pragma once

#include <QString>

namespace forms {

// A command text as PostgreSQL's grammar cuts it: quoted text ('…', E'…', $tag$…$tag$), quoted
// names ("…"), comments (--, nested /* */) and the rest. It knows just enough of the grammar to
// tell where a statement ends and where a square bracket quotes a name.
class CommandScanner {
public:
    explicit CommandScanner(const QString &text) : mText(text) {}

    // Copies the text, giving the square brackets that quote a name in the commands the programs
    // were written with as the server's double quotes. A bracket where an array or a subscript may
    // stand (after a name, `array`, a closing bracket or parenthesis) is the server's own.
    QString serverCommand();

    // Whether anything but blanks, comments and semicolons follows the first statement.
    bool hasSeveralStatements();

private:
    enum class Token { Blank, Comment, Word, QuotedName, Text, Symbol };

    static bool opensName(const QString &word, QChar symbol, bool quotedName);
    QChar at(qsizetype i) const { return i < mText.size() ? mText.at(i) : QChar(); }
    Token nextToken();
    void skipQuoted(QChar quote, bool backslashEscapes);

    const QString mText;
    qsizetype mAt = 0;
};

} // namespace forms
