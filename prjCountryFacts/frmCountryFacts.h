#pragma once

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"

// The flag pictures, at their fixed paths.
inline const QString kChinaFlagPath = QStringLiteral("e:\\coursework\\第3章\\可执行文件\\中国.gif");
inline const QString kUsaFlagPath = QStringLiteral("e:\\coursework\\第3章\\可执行文件\\美国.gif");

// Shows the flag or the capital of the country chosen in two groups of option buttons.
class frmCountryFacts : public forms::Form {
    Q_OBJECT
public:
    frmCountryFacts();
    static const forms::Layout &layout();

    forms::CommandButton *const cmdOk;
    forms::Frame *const Frame2;
    forms::OptionButton *const OptCapital;
    forms::OptionButton *const optFlag;
    forms::Frame *const Frame1;
    forms::OptionButton *const optUSA;
    forms::OptionButton *const optCn;
    forms::Label *const Label1;
    forms::Image *const Image1;

private:
    void cmdOk_Click();
};
