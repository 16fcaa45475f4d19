#pragma once

class QAccessibleEvent;

namespace forms {

// Installs, once, this rule for the events assistive tools hear: a control without the focus has
// no caret to report. A handler that empties a box and then moves the focus into it would otherwise
// have its caret move reported first, and a screen reader takes that for the focus arriving and
// then says nothing of the focus move itself. The toolkit sends those events from inside its
// editors to one handler for the whole process, so the rule can only stand there.
void installCaretFilter();

// The rule above: whether an event the toolkit raises is passed on to assistive tools.
bool reachesAssistiveTools(const QAccessibleEvent &event);

} // namespace forms
