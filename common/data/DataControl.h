#pragma once

#include "data/RecordSet.h"
#include "forms/kinds/Control.h"

#include <QObject>
#include <memory>

class QWidget;

namespace forms {

// The design-time settings of a data control: what it opens, and the cursor, lock and time-out
// settings it keeps.
struct DataSettings {
    QString connectionString;
    int commandType = 8;            // 1 a command text, 2 a table's name, 8 unknown (read as a text)
    QString recordSource;
    QString userName;
    QString password;
    QString dataSourceName;
    int cursorLocation = 3;         // 3 client side
    int cursorType = 3;             // 3 static
    int lockType = 3;               // 3 optimistic
    int mode = 0;                   // connect mode not specified
    int isolationLevel = -1;        // unspecified
    int connectionTimeout = 15;     // seconds
    int commandTimeout = 30;        // seconds
    int cacheSize = 50;             // rows
    int maxRecords = 0;             // 0: no limit
    int bofAction = 0;
    int eofAction = 0;

    bool operator==(const DataSettings &) const = default;
};

// The data control: a connection string, a command type and a record source, and the record set
// they give. It has no widget (a form keeps it hidden); the controls bound to it show its rows.
// `refresh` opens a fresh read-only record set through the provider that the connection string
// names; the control opens its design-time record source when its form loads.
class DataControl : public QObject, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Adodc";
    struct Properties {
        bool visible = true;
        DataSettings data;
    };

    DataControl(const ControlRow &row, QWidget *parent);
    ~DataControl() override;

    const DataSettings &settings() const { return mSettings; }
    QString connectionString() const { return mSettings.connectionString; }
    void setConnectionString(const QString &text) { mSettings.connectionString = text; }
    // 1: the record source is a command text; 2: a table's name.
    int commandType() const { return mSettings.commandType; }
    void setCommandType(int type) { mSettings.commandType = type; }
    QString recordSource() const { return mSettings.recordSource; }
    void setRecordSource(const QString &source) { mSettings.recordSource = source; }
    QString caption() const { return mCaption; }
    bool isVisible() const { return mVisible; }

    // Opens the record set anew with the settings in force. A database that cannot be opened or
    // queried is reported in one message box saying what failed; the control then holds no rows,
    // and the next refresh tries again.
    void refresh();

    // The record set that the bound controls show; null before the first refresh and after a
    // failed one.
    const std::shared_ptr<RecordSet> &recordSet() const { return mRecordSet; }

signals:
    // A refresh replaced the record set (with a fresh one, or with none after a failure).
    void recordSetChanged();

private:
    DataSettings mSettings;
    QString mCaption;
    bool mVisible = true;
    std::shared_ptr<RecordSet> mRecordSet;
};

} // namespace forms
