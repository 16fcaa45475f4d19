#include "testing/ScriptedModal.h"

#include <gtest/gtest.h>

namespace forms::testing {

ScriptedModal::ScriptedModal() { setModalSeam(this); }

ScriptedModal::~ScriptedModal() { setModalSeam(nullptr); }

int ScriptedModal::messageBox(const QString &prompt, int style, const QString &title)
{
    mPrompts.push_back({Prompt::MessageBox, prompt, style, title});
    if (!mAnswers.empty()) {
        const int next = mAnswers.front();
        mAnswers.pop_front();
        return next;
    }
    if ((style & 7) != MsgBoxStyle::OkOnly)
        ADD_FAILURE() << "unscripted question: " << prompt.toStdString();
    return MsgBoxAnswer::Ok;
}

std::optional<QString> ScriptedModal::inputBox(const QString &prompt, const QString &title, const QString &)
{
    mPrompts.push_back({Prompt::InputBox, prompt, 0, title});
    if (mInputs.empty()) {
        ADD_FAILURE() << "unscripted input box: " << prompt.toStdString();
        return std::nullopt;
    }
    const Input next = mInputs.front();
    mInputs.pop_front();
    if (next.cancelled)
        return std::nullopt;
    return next.text;
}

std::optional<QString> ScriptedModal::saveFileDialog(const SaveFileRequest &request)
{
    mPrompts.push_back({Prompt::SaveFileDialog, QString(), 0, request.title});
    mSaveFileRequests.push_back(request);
    if (mFiles.empty()) {
        ADD_FAILURE() << "unscripted save-file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    const Input next = mFiles.front();
    mFiles.pop_front();
    if (next.cancelled)
        return std::nullopt;
    return next.text;
}

void PrintTo(const Prompt &prompt, std::ostream *os)
{
    const char *kinds[] = {"MessageBox(", "InputBox(", "SaveFileDialog("};
    *os << kinds[prompt.kind] << '"' << prompt.prompt.toStdString()
        << "\", " << prompt.style << ", \"" << prompt.title.toStdString() << "\")";
}

} // namespace forms::testing
