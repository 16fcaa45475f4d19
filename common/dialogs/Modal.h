#pragma once

#include <QString>
#include <optional>

namespace forms {

// Message box style: buttons plus icon.
namespace MsgBoxStyle {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
} // namespace MsgBoxStyle

// Message box answers.
namespace MsgBoxAnswer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgBoxAnswer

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
    virtual int messageBox(const QString &prompt, int style, const QString &title) = 0;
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
int msgBox(const QString &prompt, int style = MsgBoxStyle::OkOnly, const QString &title = {});

// Modal input box; an empty title shows the program's title. Returns empty text on Cancel.
QString inputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

} // namespace forms
