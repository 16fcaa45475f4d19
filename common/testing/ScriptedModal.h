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
    enum Kind { MessageBox, InputBox } kind;
    QString prompt;
    int style;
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

    void answer(int messageBoxAnswer) { mAnswers.push_back(messageBoxAnswer); }
    void type(const QString &inputText) { mInputs.push_back({false, inputText}); }
    void cancelInput() { mInputs.push_back({true, QString()}); }

    const std::vector<Prompt> &prompts() const { return mPrompts; }
    void clear() { mPrompts.clear(); }
    // Answers scripted but never asked for.
    std::size_t unused() const { return mAnswers.size() + mInputs.size(); }

    int messageBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

private:
    std::vector<Prompt> mPrompts;
    std::deque<int> mAnswers;
    struct Input {
        bool cancelled;
        QString text;
    };
    std::deque<Input> mInputs;
};

} // namespace forms::testing
