#include "testing/ScriptedModal.h"

#include <gtest/gtest.h>

namespace forms::testing {

ScriptedModal::ScriptedModal() { setModalSeam(this); }

ScriptedModal::~ScriptedModal() { setModalSeam(nullptr); }

MsgBoxAnswer ScriptedModal::messageBox(const QString &prompt, MsgBoxStyle style, const QString &title)
{
    mPrompts.push_back({Prompt::MessageBox, prompt, style, title});
    if (!mAnswers.empty()) {
        const MsgBoxAnswer next = mAnswers.front();
        mAnswers.pop_front();
        return next;
    }
    if (msgBoxButtons(style) != MsgBoxStyle::OkOnly)
        ADD_FAILURE() << "unscripted question: " << prompt.toStdString();
    return MsgBoxAnswer::Ok;
}

namespace {

// The next scripted text of a dialog, nothing for Cancel; a dialog with nothing scripted fails the test.
template <class Inputs>
std::optional<QString> nextInput(Inputs &inputs, const char *dialog, const QString &shown)
{
    if (inputs.empty()) {
        ADD_FAILURE() << "unscripted " << dialog << ": " << shown.toStdString();
        return std::nullopt;
    }
    const auto next = inputs.front();
    inputs.pop_front();
    if (next.cancelled)
        return std::nullopt;
    return next.text;
}

} // namespace

std::optional<QString> ScriptedModal::inputBox(const QString &prompt, const QString &title, const QString &)
{
    mPrompts.push_back({Prompt::InputBox, prompt, MsgBoxStyle::OkOnly, title});
    return nextInput(mInputs, "input box", prompt);
}

std::optional<QString> ScriptedModal::saveFileDialog(const SaveFileRequest &request)
{
    mPrompts.push_back({Prompt::SaveFileDialog, QString(), MsgBoxStyle::OkOnly, request.title});
    mSaveFileRequests.push_back(request);
    return nextInput(mFiles, "save-file dialog", request.title);
}

void PrintTo(const Prompt &prompt, std::ostream *os)
{
    const char *kinds[] = {"MessageBox(", "InputBox(", "SaveFileDialog("};
    *os << kinds[prompt.kind] << '"' << prompt.prompt.toStdString()
        << "\", " << static_cast<int>(prompt.style) << ", \"" << prompt.title.toStdString() << "\")";
}

} // namespace forms::testing

namespace forms {

void PrintTo(MsgBoxStyle style, std::ostream *os) { *os << "MsgBoxStyle " << static_cast<int>(style); }

void PrintTo(MsgBoxAnswer answer, std::ostream *os) { *os << "MsgBoxAnswer " << static_cast<int>(answer); }

} // namespace forms
