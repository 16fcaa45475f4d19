/*
 * Stands in for the modal dialogs during a test: while the object lives, each request is recorded
 * as a Prompt and answered at once from a queue the test has filled. Answers are used up in order,
 * with separate queues for message boxes, input boxes and save-file dialogs. The PrintTo functions
 * let GoogleTest show prompts, styles and answers readably when a comparison fails.
 */
#include "testing/ScriptedModal.h"

#include <gtest/gtest.h>

namespace forms::testing {

ScriptedModal::ScriptedModal() { setModalSeam(this); }

// Clears the seam without bringing back an earlier one, so only one of these should live at a
// time.
ScriptedModal::~ScriptedModal() { setModalSeam(nullptr); }

MsgBoxAnswer ScriptedModal::messageBox(const QString &prompt, MsgBoxStyle style, const QString &title)
{
    mPrompts.push_back({Prompt::MessageBox, prompt, style, title});
    // A scripted answer is taken whatever the buttons, so a plain OK box uses one up too if any is
    // waiting.
    if (!mAnswers.empty()) {
        const MsgBoxAnswer next = mAnswers.front();
        mAnswers.pop_front();
        return next;
    }
    // A box with only OK needs no script. Any other fails the test, yet still gets Ok, since
    // ADD_FAILURE does not stop the code that asked.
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
    // Copied before pop_front() destroys the queue's element.
    const auto next = inputs.front();
    inputs.pop_front();
    if (next.cancelled)
        return std::nullopt;
    return next.text;
}

} // namespace

std::optional<QString> ScriptedModal::inputBox(const QString &prompt, const QString &title, const QString &)
{
    // An input box has no style of its own; OkOnly fills the field.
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
    // Indexed by the prompt's kind, so the entries must keep the order of the kinds' values.
    const char *kinds[] = {"MessageBox(", "InputBox(", "SaveFileDialog("};
    *os << kinds[prompt.kind] << '"' << prompt.prompt.toStdString()
        << "\", ";
    PrintTo(prompt.style, os);
    *os << ", \"" << prompt.title.toStdString() << "\")";
}

} // namespace forms::testing

namespace forms {

namespace {

const char *nameOf(MsgBoxStyle part)
{
    switch (part) {
    case MsgBoxStyle::OkOnly: return "OkOnly";
    case MsgBoxStyle::OkCancel: return "OkCancel";
    case MsgBoxStyle::YesNoCancel: return "YesNoCancel";
    case MsgBoxStyle::YesNo: return "YesNo";
    case MsgBoxStyle::Critical: return "Critical";
    case MsgBoxStyle::Question: return "Question";
    case MsgBoxStyle::Exclamation: return "Exclamation";
    case MsgBoxStyle::Information: return "Information";
    }
    // Reached by a value that has no name above; PrintTo then writes its number.
    return nullptr;
}

} // namespace

// As a caller writes it, "YesNo + Question", with the number; a part without a name by its number.
void PrintTo(MsgBoxStyle style, std::ostream *os)
{
    const auto part = [os](MsgBoxStyle value) {
        if (const char *name = nameOf(value))
            *os << name;
        else
            *os << static_cast<int>(value);
    };
    part(msgBoxButtons(style));
    // OkOnly as the icon part means no icon, so such a style prints its buttons without a plus
    // sign.
    if (msgBoxIcon(style) != MsgBoxStyle::OkOnly) {
        *os << " + ";
        part(msgBoxIcon(style));
    }
    *os << " (" << static_cast<int>(style) << ')';
}

void PrintTo(MsgBoxAnswer answer, std::ostream *os)
{
    // An answer outside these four prints only its number in brackets.
    switch (answer) {
    case MsgBoxAnswer::Ok: *os << "Ok"; break;
    case MsgBoxAnswer::Cancel: *os << "Cancel"; break;
    case MsgBoxAnswer::Yes: *os << "Yes"; break;
    case MsgBoxAnswer::No: *os << "No"; break;
    }
    *os << " (" << static_cast<int>(answer) << ')';
}

} // namespace forms
