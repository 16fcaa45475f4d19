#pragma once

#include "forms/basics/Appearance.h"
#include "forms/kinds/Control.h"

#include <QLabel>

namespace forms {

// A label: a caption, with an optional single-line border, back colour and alignment.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Label";
    struct Properties {
        Alignment alignment = Alignment::Left;
        BorderStyle borderStyle = BorderStyle::None;
    };

    Label(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    // A label that a handler shows is heard, like a caption it sets.
    void setVisible(bool visible) override;

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Caption is the label's; the toolkit's own would skip its accessible name.
    using QLabel::setText;

    bool mBordered = false;
};

// The toolkit's alignment for a row's: horizontally as the row says, vertically as given.
Qt::Alignment toQtAlignment(Alignment alignment, Qt::Alignment vertical);

} // namespace forms
