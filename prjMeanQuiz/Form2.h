#pragma once

#include "forms/hosting/Form.h"

// The result window: no controls and no code of its own; Form1 draws everything on it.
class Form2 : public forms::Form {
    Q_OBJECT
public:
    Form2();
    static const forms::Layout &layout();
};
