#pragma once

#include "forms/hosting/Form.h"

// Asks for a text and prints a slanted block of copies of it on the form.
class frmCharFigure : public forms::Form {
    Q_OBJECT
public:
    frmCharFigure();
    static const forms::Layout &layout();

private:
    void Form_Click();
};
