#include "forms/Label.h"

#include "forms/ClickRule.h"

namespace forms {

Qt::Alignment toQtAlignment(Alignment alignment, Qt::Alignment vertical)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight | vertical;
    case Alignment::Center: return Qt::AlignHCenter | vertical;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | vertical;
}

Label::Label(const ControlRow &row, QWidget *parent) : QLabel(parent), Control(row)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // An opaque label in the button face colour, as the runtime's default.
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, SystemColor::ButtonFace);
    setPaletteColor(this, QPalette::WindowText, SystemColor::ButtonText);
    applyWidgetRow(row);
    setAlignment(toQtAlignment(row.props.alignment, Qt::AlignTop));
    if (row.props.borderStyle.value_or(BorderStyle::None) == BorderStyle::FixedSingle) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        // The text starts just inside the border; the toolkit's own indent for framed labels
        // (half an "x") would push a large font below the bottom edge.
        setIndent(0);
    }
    setCaption(row.caption);
    ClickRule::attach(this, [this] { emit Click(); }, [this] { emit DblClick(); });
    // A label is drawn on its container, beneath every control that has a window of its own
    // (a text box it overlaps stays whole).
    lower();
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
}

} // namespace forms
