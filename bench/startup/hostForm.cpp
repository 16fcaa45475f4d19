// The one form of the control library's host, for dumpLayouts: the host form's own table with
// what stands on it at its first frame added, the control placed as it loads (at its place and
// size, holding its own table's controls). Its first picture comes with its first tick, so the
// image is still empty then. The form is built plain, without the host's Load: the placing goes
// through a registration store, and the dump only wants what the control shows.
#include "EveryForm.h"

#include "UserControl1.h"
#include "frmFlipHost.h"

#include "forms/kinds/UserControl.h"

namespace {

// Where the host places its first control, in twips.
constexpr int kFirstLeft = 240;
constexpr int kFirstTop = 240;

const forms::Layout &atFirstFrame()
{
    static const forms::Layout layout = [] {
        forms::Layout host = frmFlipHost::layout();
        const forms::OwnRow &control = UserControl1::layout().form;
        // A placed user control shows a plain widget of its size; nothing builds it from this row.
        host.controls.push_back(
            {control.name, forms::kind<UserControl1>, kFirstLeft, kFirstTop, control.width, control.height, {}});
        for (forms::ControlRow row : UserControl1::layout().controls) {
            row.container = control.name;
            host.controls.push_back(row);
        }
        return host;
    }();
    return layout;
}

} // namespace

const std::vector<EveryFormEntry> &everyForm()
{
    static const std::vector<EveryFormEntry> forms{
        {"frmFlipHost",
         [] {
             auto form = std::make_unique<forms::Form>(frmFlipHost::layout());
             forms::Form *built = form.get();
             return BuiltLayout{std::move(form), built, built};
         },
         &atFirstFrame},
    };
    return forms;
}
