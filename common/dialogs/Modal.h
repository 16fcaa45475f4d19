#pragma once

#include <QString>
#include <optional>

namespace forms {

// Message box style: a set of buttons (the low three bits) joined with an icon (0x70), as
// MsgBoxStyle::YesNo + MsgBoxStyle::Question.
enum class MsgBoxStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

// Joins a set of buttons and an icon.
constexpr MsgBoxStyle operator|(MsgBoxStyle a, MsgBoxStyle b)
{
    return static_cast<MsgBoxStyle>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr MsgBoxStyle operator+(MsgBoxStyle a, MsgBoxStyle b) { return a | b; }

// The buttons part of a style (OkOnly for a style that names none) and its icon part (OkOnly,
// that is 0, for none).
constexpr MsgBoxStyle msgBoxButtons(MsgBoxStyle style) { return static_cast<MsgBoxStyle>(static_cast<int>(style) & 0x7); }
constexpr MsgBoxStyle msgBoxIcon(MsgBoxStyle style) { return static_cast<MsgBoxStyle>(static_cast<int>(style) & 0x70); }

// Message box answers.
enum class MsgBoxAnswer : int {
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

// What a save-file dialog shows: its title, the folder it opens in, the file name it offers (a
// full path opens it in that path's folder), its file types as "description|pattern" pairs, and
// whether choosing an existing file asks for confirmation first.
struct SaveFileRequest {
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    bool confirmOverwrite = false;

    bool operator==(const SaveFileRequest &) const = default;
};

// The one seam through which every modal interaction passes. The real one shows the toolkit's
// dialogs; tests install a scripted one that records each prompt and returns scripted answers.
class ModalSeam {
public:
    virtual ~ModalSeam() = default;
    virtual MsgBoxAnswer messageBox(const QString &prompt, MsgBoxStyle style, const QString &title) = 0;
    // The text entered, or nothing when the user cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    // The full local path of the file chosen, or nothing when the user cancelled.
    virtual std::optional<QString> saveFileDialog(const SaveFileRequest &request) = 0;
};

// The seam in force; installing nullptr goes back to the real dialogs. The caller keeps ownership.
ModalSeam &modalSeam();
void setModalSeam(ModalSeam *seam);

// Modal message box; an empty title shows the program's title. Returns the answer.
MsgBoxAnswer msgBox(const QString &prompt, MsgBoxStyle style = MsgBoxStyle::OkOnly, const QString &title = {});

// Modal input box; an empty title shows the program's title. Returns empty text on Cancel.
QString inputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

} // namespace forms
