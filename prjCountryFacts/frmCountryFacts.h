#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/OptionButton.h"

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
