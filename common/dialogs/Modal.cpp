#include "dialogs/Modal.h"

#include "core/Program.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <functional>

namespace forms {

namespace {

QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// The buttons of every box look alike: text only, whatever icons the style would add.
void plainButtons(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        button->setIcon(QIcon());
}

// The start and the end of a text, with "…" for what lies between; a surrogate pair stays whole.
QString elidedInTheMiddle(const QString &text, qsizetype keep)
{
    qsizetype head = keep / 2;
    qsizetype tail = keep - head;
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QStringLiteral("\n…\n") + text.right(tail);
}

// The text with a place to break a line (a zero-width space) in every run of more than `run`
// characters without one, so that a long unbroken name cannot make the box wider than the screen.
QString breakable(const QString &text, int run)
{
    QString out;
    out.reserve(text.size() + text.size() / run);
    int unbroken = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        unbroken = c.isSpace() ? 0 : unbroken + 1;
        if (unbroken > run && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            unbroken = 1;
        }
        out += c;
    }
    return out;
}

// A prompt too long for the screen is shown elided in the middle, so the box and its buttons stay
// on the screen; assistive tools are still given the whole prompt.
void showWithinTheScreen(QMessageBox &box, const QString &prompt)
{
    QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen) {
        box.setText(prompt);
        return;
    }
    // Room for the window's frame, title bar and buttons too. The box wraps a long prompt at about
    // half the screen's width (its own rule) when it is shown; measured here a little narrower.
    const QSize room = screen->availableGeometry().size() - QSize(40, 160);
    const int wrapWidth = std::min(room.width() / 2, 500) - 120;
    const QFontMetrics metrics = label->fontMetrics();
    const int run = std::max(8, wrapWidth / std::max(1, metrics.horizontalAdvance(QLatin1Char('W'))));
    auto fits = [&](const QString &shown) {
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, wrapWidth, room.height() * 4), Qt::TextWordWrap, shown);
        return wrapped.height() <= room.height();
    };
    // Laying out a very long text costs seconds: no more than a screen could hold is tried.
    const qsizetype most = qsizetype(room.width()) * room.height() / 64;
    QString shown = prompt.size() <= most ? breakable(prompt, run) : QString();
    for (qsizetype keep = std::min(prompt.size(), most); shown.isEmpty() || (!fits(shown) && keep > 0); keep = keep * 3 / 4)
        shown = breakable(elidedInTheMiddle(prompt, keep), run);
    box.setText(shown);
    if (shown != prompt)
        label->setAccessibleName(prompt);
}

// The toolkit's save dialog reads double quotes in a typed name as a list of names ("a" "b") and
// would save under a piece of what was typed. A name with a quote, other than one name quoted
// whole, is refused with a message and the dialog stays open.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget *parent, const QString &title, const QString &folder, std::function<void(const QString &)> refuse)
        : QFileDialog(parent, title, folder), mRefuse(std::move(refuse))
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
    MsgBoxAnswer messageBox(const QString &prompt, MsgBoxStyle style, const QString &title) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        // Prompts quote what the user typed: shown as written, never read as markup.
        box.setTextFormat(Qt::PlainText);
        switch (msgBoxIcon(style)) {
        case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
        case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Choice {
            QString text;
            QMessageBox::ButtonRole role;
            MsgBoxAnswer answer;
        };
        const Choice ok{QStringLiteral("确定"), QMessageBox::AcceptRole, MsgBoxAnswer::Ok};
        const Choice cancel{QStringLiteral("取消"), QMessageBox::RejectRole, MsgBoxAnswer::Cancel};
        const Choice yes{QStringLiteral("是(&Y)"), QMessageBox::YesRole, MsgBoxAnswer::Yes};
        const Choice no{QStringLiteral("否(&N)"), QMessageBox::NoRole, MsgBoxAnswer::No};
        std::vector<Choice> choices;
        switch (msgBoxButtons(style)) {
        case MsgBoxStyle::OkCancel: choices = {ok, cancel}; break;
        case MsgBoxStyle::YesNoCancel: choices = {yes, no, cancel}; break;
        case MsgBoxStyle::YesNo: choices = {yes, no}; break;
        default: choices = {ok}; break;
        }
        std::vector<std::pair<QAbstractButton *, MsgBoxAnswer>> buttons;
        for (const Choice &choice : choices)
            buttons.emplace_back(box.addButton(choice.text, choice.role), choice.answer);
        box.setDefaultButton(static_cast<QPushButton *>(buttons.front().first));
        plainButtons(&box);
        showWithinTheScreen(box, prompt);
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
        plainButtons(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> saveFileDialog(const SaveFileRequest &request) override
    {
        // Opened in its folder from the start, not moved there from the working folder.
        SaveFileDialog dialog(dialogParent(), request.title, request.folder, [this, &request](const QString &refusal) {
            messageBox(refusal, MsgBoxStyle::Exclamation, request.title);
        });
        // The toolkit's own dialog, not the desktop's, so that its texts are the program's. Each
        // setting is made once, the labels after the mode that would name them again: a screen
        // reader works through every change before it tells the dialog.
        QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
        if (!request.confirmOverwrite)
            options |= QFileDialog::DontConfirmOverwrite;
        dialog.setOptions(options);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
        dialog.setNameFilters(nameFilters(request.filter));
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        plainButtons(&dialog);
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

MsgBoxAnswer msgBox(const QString &prompt, MsgBoxStyle style, const QString &title)
{
    return modalSeam().messageBox(prompt, style, title.isEmpty() ? Program::title() : title);
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return modalSeam().inputBox(prompt, title.isEmpty() ? Program::title() : title, defaultText).value_or(QString());
}

} // namespace forms
