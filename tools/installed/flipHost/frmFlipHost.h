#pragma once

#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TimerControl.h"

// A host form for the flip picture control: it places one instance when it loads and a second
// half a second later, each found by its ProgID through the user's registration store.
class frmFlipHost : public forms::Form {
    Q_OBJECT
public:
    frmFlipHost();
    static const forms::Layout &layout();

    forms::Label *const lblStatus;
    forms::TimerControl *const tmrSecond;

private:
    void Form_Load();
    void tmrSecond_Timer();
    void place(int left, int top);
};
