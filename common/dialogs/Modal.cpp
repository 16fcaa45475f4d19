#include "dialogs/Modal.h"

#include "core/Program.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace forms {

namespace {

QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// The toolkit's save dialog reads double quotes in a typed name as a list of names ("a" "b") and
// would save under a piece of what was typed. A name with a quote, other than one name quoted
// whole, is refused with a message and the dialog stays open.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget *parent, const QString &title, std::function<void(const QString &)> refuse)
        : QFileDialog(parent, title), mRefuse(std::move(refuse))
    {
    }

    void accept() override
    {
        const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        const bool quotedWhole = typed.size() > 2 && typed.startsWith(QLatin1Char('"')) && typed.endsWith(QLatin1Char('"'))
            && typed.count(QLatin1Char('"')) == 2;
        if (typed.contains(QLatin1Char('"')) && !quotedWhole) {
            mRefuse(QStringLiteral("文件名不能含有双引号：\n%1").arg(typed));
            return;
        }
        QFileDialog::accept();
    }

private:
    std::function<void(const QString &)> mRefuse;
};

class ToolkitDialogs final : public ModalSeam {
public:
    int messageBox(const QString &prompt, int style, const QString &title) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        // Prompts quote what the user typed: shown as written, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        switch (style & 0x70) {
        case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
        case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Choice {
            QString text;
            QMessageBox::ButtonRole role;
            int answer;
        };
        const Choice ok{QStringLiteral("确定"), QMessageBox::AcceptRole, MsgBoxAnswer::Ok};
        const Choice cancel{QStringLiteral("取消"), QMessageBox::RejectRole, MsgBoxAnswer::Cancel};
        const Choice yes{QStringLiteral("是(&Y)"), QMessageBox::YesRole, MsgBoxAnswer::Yes};
        const Choice no{QStringLiteral("否(&N)"), QMessageBox::NoRole, MsgBoxAnswer::No};
        std::vector<Choice> choices;
        switch (style & 0x7) {
        case MsgBoxStyle::OkCancel: choices = {ok, cancel}; break;
        case MsgBoxStyle::YesNoCancel: choices = {yes, no, cancel}; break;
        case MsgBoxStyle::YesNo: choices = {yes, no}; break;
        default: choices = {ok}; break;
        }
        std::vector<std::pair<QAbstractButton *, int>> buttons;
        for (const Choice &choice : choices)
            buttons.emplace_back(box.addButton(choice.text, choice.role), choice.answer);
        box.setDefaultButton(static_cast<QPushButton *>(buttons.front().first));
        // Closing a Yes/No box by its title bar answers No; the others answer their last button.
        box.setEscapeButton(buttons.back().first);
        box.exec();
        for (const auto &[button, answer] : buttons)
            if (box.clickedButton() == button)
                return answer;
        return buttons.back().second;
    }

    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QStringLiteral("确定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> saveFileDialog(const SaveFileRequest &request) override
    {
        SaveFileDialog dialog(dialogParent(), request.title, [this, &request](const QString &refusal) {
            messageBox(refusal, MsgBoxStyle::Exclamation, request.title);
        });
        // The toolkit's own dialog, not the desktop's, so that its texts are the program's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
        dialog.setNameFilters(nameFilters(request.filter));
        dialog.setDirectory(request.folder);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

private:
    // "description|pattern|description|pattern" as the toolkit's "description (pattern)" entries.
    static QStringList nameFilters(const QString &filter)
    {
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList filters;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            filters << QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')));
        return filters;
    }
};

ModalSeam *installedSeam = nullptr;

} // namespace

ModalSeam &modalSeam()
{
    static ToolkitDialogs toolkitDialogs;
    return installedSeam ? *installedSeam : toolkitDialogs;
}

void setModalSeam(ModalSeam *seam) { installedSeam = seam; }

int msgBox(const QString &prompt, int style, const QString &title)
{
    return modalSeam().messageBox(prompt, style, title.isEmpty() ? Program::title() : title);
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return modalSeam().inputBox(prompt, title.isEmpty() ? Program::title() : title, defaultText).value_or(QString());
}

} // namespace forms
