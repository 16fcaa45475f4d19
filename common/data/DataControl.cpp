#include "data/DataControl.h"

#include "data/Provider.h"
#include "dialogs/Modal.h"
#include "forms/hosting/Form.h"

#include <QWidget>

namespace forms {

namespace {

// A record set cut off after the data control's maximum of records.
class LimitedRecordSet : public RecordSet {
public:
    LimitedRecordSet(std::unique_ptr<RecordSet> records, int limit) : mRecords(std::move(records)), mLeft(limit)
    {
        mFields = mRecords->fields();
    }

    bool next(std::vector<QVariant> &row) override { return mLeft > 0 && mRecords->next(row) && mLeft-- > 0; }

private:
    std::unique_ptr<RecordSet> mRecords;
    int mLeft;
};

} // namespace

DataControl::DataControl(const ControlRow &row, QWidget *parent)
    : QObject(parent), Control(row), mSettings(row.own<DataControl>().data), mCaption(row.caption),
      mVisible(row.own<DataControl>().visible)
{
    setObjectName(row.name);
    // The design-time record source opens as the form loads.
    if (auto *form = parent ? qobject_cast<Form *>(parent->window()) : nullptr)
        connect(form, &Form::Load, this, &DataControl::refresh);
}

DataControl::~DataControl() = default;

void DataControl::refresh()
{
    Command command;
    command.text = mSettings.recordSource;
    command.type = mSettings.commandType == CommandTable ? CommandTable : CommandText;
    command.connectionTimeout = mSettings.connectionTimeout;
    command.commandTimeout = mSettings.commandTimeout;
    command.batchSize = mSettings.cacheSize;
    // The old rows go before the new are read: nothing of them stays on show.
    mRecordSet.reset();
    try {
        std::unique_ptr<RecordSet> records = openRecordSet(ConnectionString(mSettings.connectionString), command);
        if (mSettings.maxRecords > 0)
            records = std::make_unique<LimitedRecordSet>(std::move(records), mSettings.maxRecords);
        mRecordSet = std::move(records);
    } catch (const RuntimeError &error) {
        emit recordSetChanged();
        msgBox(error.message(), MsgBoxStyle::Critical);
        return;
    }
    emit recordSetChanged();
}

} // namespace forms
