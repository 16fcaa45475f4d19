#pragma once

#include "dialogs/Modal.h"

#include <QString>
#include <deque>
#include <ostream>
#include <optional>
#include <vector>

namespace forms::testing {

// One modal prompt as the user would have seen it.
struct Prompt {
    enum Kind { MessageBox, InputBox, SaveFileDialog } kind;
    QString prompt;
    MsgBoxStyle style;  // OkOnly for the other kinds
    QString title;

    bool operator==(const Prompt &) const = default;
};

// Installed for its lifetime in place of the real dialogs: records every prompt and answers from
// a script. A message box with nothing scripted answers OK, or fails the test when it asks a
// question (Yes/No); an input box with nothing scripted fails the test.
void PrintTo(const Prompt &prompt, std::ostream *os);

class ScriptedModal : public ModalSeam {
public:
    ScriptedModal();
    ~ScriptedModal() override;

    void answer(MsgBoxAnswer messageBoxAnswer) { mAnswers.push_back(messageBoxAnswer); }
    void type(const QString &inputText) { mInputs.push_back({false, inputText}); }
    void cancelInput() { mInputs.push_back({true, QString()}); }
    // The save-file dialog's answers: a chosen full path, or Cancel.
    void chooseFile(const QString &path) { mFiles.push_back({false, path}); }
    void cancelFileDialog() { mFiles.push_back({true, QString()}); }

    const std::vector<Prompt> &prompts() const { return mPrompts; }
    void clear() { mPrompts.clear(); }
    // Answers scripted but never asked for.
    std::size_t unused() const { return mAnswers.size() + mInputs.size() + mFiles.size(); }
    // What each save-file dialog was asked to show (its prompt records the title only).
    const std::vector<SaveFileRequest> &saveFileRequests() const { return mSaveFileRequests; }

    MsgBoxAnswer messageBox(const QString &prompt, MsgBoxStyle style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> saveFileDialog(const SaveFileRequest &request) override;

private:
    std::vector<Prompt> mPrompts;
    std::deque<MsgBoxAnswer> mAnswers;
    struct Input {
        bool cancelled;
        QString text;
    };
    std::deque<Input> mInputs;
    std::deque<Input> mFiles;
    std::vector<SaveFileRequest> mSaveFileRequests;
};

} // namespace forms::testing

namespace forms {

// Styles and answers in failure messages, by their numbers.
void PrintTo(MsgBoxStyle style, std::ostream *os);
void PrintTo(MsgBoxAnswer answer, std::ostream *os);

} // namespace forms
