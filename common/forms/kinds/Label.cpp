#include "forms/kinds/Label.h"

#include "forms/access/Announcer.h"
#include "forms/kinds/ClickRule.h"

#include <QFontMetricsF>
#include <QPainter>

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
    setAlignment(toQtAlignment(row.own<Label>().alignment, Qt::AlignTop));
    if (row.own<Label>().borderStyle == BorderStyle::FixedSingle) {
        // The border is drawn in paintEvent; the text starts just inside it.
        mBordered = true;
        setContentsMargins(1, 1, 1, 1);
    }
    setCaption(row.caption);
    ClickRule::attach(this, [this] { emit Click(); }, [this] { emit DblClick(); });
    // A label is drawn on its container, beneath every control that has a window of its own (a
    // text box it overlaps stays whole); among the labels, a later row lies over an earlier one.
    if (QWidget *container = parentWidget())
        for (QObject *sibling : container->children())
            if (auto *windowed = qobject_cast<QWidget *>(sibling);
                windowed && windowed != this && !qobject_cast<Label *>(windowed)) {
                stackUnder(windowed);
                break;
            }
}

void Label::paintEvent(QPaintEvent *event)
{
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const QString shown = text();
    const double width = metrics.horizontalAdvance(shown);
    // A caption too wide for a label one line high: wrapped, its end would go to a line that the
    // label cannot show, so a count would vanish. It is drawn whole on the one line, narrowed to
    // the label's width; the label keeps its place and size.
    if (wordWrap() && !shown.isEmpty() && !shown.contains(QLatin1Char('\n')) && width > area.width()
        && area.height() < 2 * metrics.lineSpacing()) {
        QPainter painter(this);
        painter.setClipRect(area);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.translate(area.topLeft());
        painter.scale(area.width() / width, 1.0);
        painter.drawText(QPointF(0, metrics.ascent()), shown);
    } else {
        QLabel::paintEvent(event);
    }
    if (!mBordered)
        return;
    // A single dark line on all four sides, whatever the label's colours.
    QPainter painter(this);
    painter.setPen(toQColor(SystemColor::WindowFrame));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
    Announcer::shown(this, caption);
}

void Label::setVisible(bool visible)
{
    // Hidden on its form, not merely on a form not yet shown: the form showing its controls
    // passes here too.
    const bool wasHidden = !isVisibleTo(window());
    QLabel::setVisible(visible);
    if (visible && wasHidden)
        Announcer::shown(this, caption());
}

} // namespace forms
