/*
 * Cuts a command text into tokens and does two jobs with them: it rewrites square-bracketed names
 * as double-quoted ones, and it tells whether a second statement follows the first. Both walks set
 * the shared position mAt back to 0 and call nextToken until the text is used up, so they can run
 * in either order. Since nextToken takes quoted text, quoted names and comments whole, a bracket
 * or semicolon inside one is not taken for syntax. serverCommand remembers the last token that was
 * not a blank or comment, so that opensName can judge a bracket by what stands before it.
 */
#include "data/PostgresCommandScanner.h"

#include <QStringList>

namespace forms {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }
bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == QLatin1Char('$'); }

} // namespace

QString CommandScanner::serverCommand()
{
    QString command;
    QString lastWord;     // the word just before, lower case; empty after anything else
    QChar lastSymbol;     // the symbol just before, where the last token was one
    bool lastQuotedName = false;
    int arrayDepth = 0;   // inside the server's own brackets, every bracket is the server's
    mAt = 0;
    while (mAt < mText.size()) {
        const qsizetype start = mAt;
        const Token token = nextToken();
        const QStringView piece = QStringView(mText).mid(start, mAt - start);
        if (token == Token::Blank || token == Token::Comment) {
            command += piece;
            continue;
        }
        if (token == Token::Symbol && piece == QLatin1String("[") && arrayDepth == 0 && opensName(lastWord, lastSymbol, lastQuotedName)) {
            // The name runs to the first closing bracket, whatever lies between. With none, the
            // bracket falls through and is copied as it stands.
            const qsizetype close = mText.indexOf(QLatin1Char(']'), mAt);
            if (close >= 0) {
                QString name = mText.mid(mAt, close - mAt);
                // A double quote inside the name has to be doubled, or it would end the new quoted
                // name early: [a"b] becomes "a""b".
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                command += QLatin1Char('"') + name + QLatin1Char('"');
                mAt = close + 1;
                // From here the name counts as a quoted one, so in `[t][1]` the second bracket is
                // kept as a subscript.
                lastWord.clear();
                lastSymbol = QChar();
                lastQuotedName = true;
                continue;
            }
        }
        // In `array[[1,2],[3,4]]` the first bracket raises the depth to 1. The inner ones follow a
        // symbol and would otherwise pass for names; the depth keeps them as they are.
        if (token == Token::Symbol && piece == QLatin1String("["))
            ++arrayDepth;
        else if (token == Token::Symbol && piece == QLatin1String("]") && arrayDepth > 0)
            --arrayDepth;
        command += piece;
        lastWord = token == Token::Word ? piece.toString().toLower() : QString();
        lastSymbol = token == Token::Symbol ? piece.at(0) : QChar();
        lastQuotedName = token == Token::QuotedName;
    }
    return command;
}

bool CommandScanner::hasSeveralStatements()
{
    mAt = 0;
    bool statement = false;
    bool ended = false;
    while (mAt < mText.size()) {
        const qsizetype start = mAt;
        const Token token = nextToken();
        if (token == Token::Blank || token == Token::Comment)
            continue;
        if (token == Token::Symbol && mText.at(start) == QLatin1Char(';')) {
            // Semicolons before the first statement end nothing: `; select 1;` gives false, while
            // `select 1; select 2` gives true at the second `select`.
            ended = statement;
            continue;
        }
        if (ended)
            return true;
        statement = true;
    }
    return false;
}

// A bracket opens a quoted name at the start, after a symbol other than a closing one, after a
// keyword that a name may follow, never after a name (a subscript) or `array`.
bool CommandScanner::opensName(const QString &word, QChar symbol, bool quotedName)
{
    if (quotedName)
        return false;
    if (!symbol.isNull())
        return symbol != QLatin1Char(')') && symbol != QLatin1Char(']');
    // No word, symbol or quoted name came before: this is the start of the text, or the token
    // before was quoted text.
    if (word.isEmpty())
        return true;
    // All in lower case, as serverCommand lowers the word before it asks.
    static const QStringList keywords = {
        QStringLiteral("select"), QStringLiteral("from"),     QStringLiteral("join"),   QStringLiteral("where"),
        QStringLiteral("and"),    QStringLiteral("or"),       QStringLiteral("not"),    QStringLiteral("on"),
        QStringLiteral("by"),     QStringLiteral("as"),       QStringLiteral("having"), QStringLiteral("distinct"),
        QStringLiteral("all"),    QStringLiteral("when"),     QStringLiteral("then"),   QStringLiteral("else"),
        QStringLiteral("case"),   QStringLiteral("in"),       QStringLiteral("is"),     QStringLiteral("like"),
        QStringLiteral("ilike"),  QStringLiteral("between"),  QStringLiteral("union"),  QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("order"), QStringLiteral("group"),  QStringLiteral("with"),
        QStringLiteral("using"),  QStringLiteral("over"),     QStringLiteral("partition"), QStringLiteral("table"),
        QStringLiteral("only"),   QStringLiteral("lateral"),  QStringLiteral("set"),    QStringLiteral("into"),
        QStringLiteral("values"), QStringLiteral("exists"),   QStringLiteral("any"),    QStringLiteral("some"),
        QStringLiteral("asc"),    QStringLiteral("desc"),     QStringLiteral("limit"),  QStringLiteral("offset"),
        QStringLiteral("top"),    QStringLiteral("distinctrow"), QStringLiteral("end"), QStringLiteral("returning")};
    return keywords.contains(word);
}

// Needs mAt inside the text, and moves it at least one character on each call, which is what ends
// the callers' loops.
CommandScanner::Token CommandScanner::nextToken()
{
    const QChar c = mText.at(mAt);
    if (c.isSpace()) {
        while (mAt < mText.size() && mText.at(mAt).isSpace())
            ++mAt;
        return Token::Blank;
    }
    if (c == QLatin1Char('-') && at(mAt + 1) == QLatin1Char('-')) {
        // The line break is left for the next token, a blank.
        const qsizetype end = mText.indexOf(QLatin1Char('\n'), mAt);
        mAt = end < 0 ? mText.size() : end;
        return Token::Comment;
    }
    if (c == QLatin1Char('/') && at(mAt + 1) == QLatin1Char('*')) {
        int depth = 0;
        while (mAt < mText.size()) {
            if (mText.at(mAt) == QLatin1Char('/') && at(mAt + 1) == QLatin1Char('*')) {
                ++depth;
                mAt += 2;
            } else if (mText.at(mAt) == QLatin1Char('*') && at(mAt + 1) == QLatin1Char('/')) {
                mAt += 2;
                if (--depth == 0)
                    break;
            } else {
                ++mAt;
            }
        }
        return Token::Comment;
    }
    if (c == QLatin1Char('\'')) {
        skipQuoted(QLatin1Char('\''), false);
        return Token::Text;
    }
    if (c == QLatin1Char('"')) {
        skipQuoted(QLatin1Char('"'), false);
        return Token::QuotedName;
    }
    if (c == QLatin1Char('$')) {
        // $1 is a parameter; $$ or $tag$ opens text that ends at the same tag.
        qsizetype end = mAt + 1;
        // A dollar sign counts as part of a word, so it must be excluded here for the tag to end
        // at it.
        while (end < mText.size() && isWordPart(mText.at(end)) && mText.at(end) != QLatin1Char('$'))
            ++end;
        if (at(end) == QLatin1Char('$') && !at(mAt + 1).isDigit()) {
            // The tag keeps both dollar signs, `$fn$` or just `$$`, so the search finds only the
            // same tag. Unclosed text runs to the end.
            const QString tag = mText.mid(mAt, end + 1 - mAt);
            const qsizetype close = mText.indexOf(tag, end + 1);
            mAt = close < 0 ? mText.size() : close + tag.size();
            return Token::Text;
        }
        mAt = end;
        return Token::Word;
    }
    if (isWordStart(c)) {
        // E'…' is text in which a backslash escapes the next character.
        if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && at(mAt + 1) == QLatin1Char('\'')) {
            ++mAt;
            skipQuoted(QLatin1Char('\''), true);
            return Token::Text;
        }
        // Takes the whole word first, so the last letter of `date'2024-05-01'` is not mistaken for
        // the E that turns on backslash escapes.
        while (mAt < mText.size() && isWordPart(mText.at(mAt)))
            ++mAt;
        return Token::Word;
    }
    // A number such as 1.5 or 1e5 is one Word; not being a keyword, it opens no name after it.
    if (c.isDigit()) {
        while (mAt < mText.size() && (mText.at(mAt).isLetterOrNumber() || mText.at(mAt) == QLatin1Char('.')))
            ++mAt;
        return Token::Word;
    }
    ++mAt;
    return Token::Symbol;
}

// From an opening quote past its closing one; a doubled quote stands for itself.
void CommandScanner::skipQuoted(QChar quote, bool backslashEscapes)
{
    ++mAt;
    while (mAt < mText.size()) {
        // Reading moves mAt on first, so the tests below look at the character after c.
        const QChar c = mText.at(mAt++);
        if (backslashEscapes && c == QLatin1Char('\\')) {
            // A backslash that ends the text leaves mAt one past the end, so tests of mAt must use
            // `<`, not equality.
            ++mAt;
        } else if (c == quote) {
            // In 'it''s' the second quote is followed by another, so both are passed and the text
            // goes on. At the end of the text at() gives a null character, which closes it.
            if (at(mAt) != quote)
                return;
            ++mAt;
        }
    }
}

} // namespace forms
