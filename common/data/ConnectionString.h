#pragma once

#include <QString>
#include <vector>

namespace forms {

// An OLE DB style connection string: "Keyword=value;Keyword=value". Keywords match regardless of
// case; a value may be quoted with " or ' to hold a semicolon, a doubled quote standing for one.
class ConnectionString {
public:
    ConnectionString() = default;
    explicit ConnectionString(const QString &text);

    // The value of a keyword, empty when the string does not give it. The last one given counts.
    QString value(const QString &keyword) const;

    QString provider() const { return value(QStringLiteral("Provider")); }
    QString dataSource() const { return value(QStringLiteral("Data Source")); }

    const QString &text() const { return mText; }

private:
    struct Entry {
        QString keyword;
        QString value;
    };
    QString mText;
    std::vector<Entry> mEntries;
};

} // namespace forms
