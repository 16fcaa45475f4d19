/*
 * Builds a window from its layout table and carries it from loading to unloading. The constructor
 * makes the controls, places them and links the tab order; runLoad() then raises Load, and Show()
 * makes the form visible. Closing goes through closeEvent(), which raises Unload, schedules the
 * deletion and reports to Application, where the last form to go ends the program. Clicks on the
 * bare area start in the client widget and are passed on as the form's own signals.
 */
#include "forms/Form.h"

#include "forms/CommandButton.h"
#include "forms/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

namespace forms {

FormClient::FormClient(QWidget *parent) : DrawingSurface(parent) {}

void FormClient::mouseReleaseEvent(QMouseEvent *event)
{
    DrawingSurface::mouseReleaseEvent(event);
    if (mClicks.isClick(event, this))
        emit Click();
}

void FormClient::mouseDoubleClickEvent(QMouseEvent *event)
{
    DrawingSurface::mouseDoubleClickEvent(event);
    // A double click thus gives Click on its first release, DblClick on the second press, and
    // nothing on the second release.
    mClicks.doubleClicked();
    emit DblClick();
}

Form::Form(const Layout &layout) : QWidget(nullptr), mName(layout.form.name), mClient(new FormClient(this))
{
    const ControlRow &row = layout.form;
    setObjectName(row.name);
    setCaption(row.caption);
    setFont(toQFont(row.props.font.value_or(defaultFormFont())));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(row.props.backColor.value_or(SystemColor::ButtonFace)));
    palette.setColor(QPalette::WindowText, toQColor(row.props.foreColor.value_or(SystemColor::ButtonText)));
    setPalette(palette);
    setAutoFillBackground(true);

    const QSize client(twipsToPixels(row.width), twipsToPixels(row.height));
    // 0 takes the place from the row and 2 centres the form on the primary screen; for other
    // values only the size is set.
    if (row.props.startUpPosition == 0) {
        setGeometry(QRect(QPoint(twipsToPixels(row.left), twipsToPixels(row.top)), client));
    } else if (row.props.startUpPosition == 2 && QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), client);
        placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        setGeometry(placed);
    } else {
        resize(client);
    }
    // A window not yet shown gets its resize event only when it appears, so the client is sized
    // here for code that runs earlier.
    mClient->setGeometry(rect());

    // Frames first, so that the controls they hold can be placed in them whatever the row order.
    std::vector<std::pair<const ControlRow *, Control *>> made;
    for (const ControlRow &controlRow : layout.controls) {
        Control *control = controlRow.kind(mClient);
        made.emplace_back(&controlRow, control);
        mByName.insert(controlRow.name, control);
    }
    for (auto &[controlRow, control] : made) {
        if (!controlRow->props.container.isEmpty()) {
            Control *frame = mByName.value(controlRow->props.container);
            if (!frame || !frame->containerWidget())
                missingControl(controlRow->props.container);
            // Must come before apply(): the row's left and top then count from the frame's
            // container.
            control->widget()->setParent(frame->containerWidget());
        }
        control->apply(*controlRow);
    }

    for (auto &[controlRow, control] : made)
        if (control->takesFocus() && control->tabIndex() >= 0)
            mTabOrder.push_back(control);
    // Indexes 2, 0, 1 become 0, 1, 2; equal indexes keep their layout order.
    std::stable_sort(mTabOrder.begin(), mTabOrder.end(),
                     [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    for (std::size_t i = 1; i < mTabOrder.size(); ++i)
        QWidget::setTabOrder(mTabOrder[i - 1]->widget(), mTabOrder[i]->widget());

    connect(mClient, &FormClient::Click, this, &Form::Click);
    connect(mClient, &FormClient::DblClick, this, &Form::DblClick);
}

Form::~Form() = default;

void Form::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void Form::missingControl(const QString &name) const
{
    // Ends the process, so control() never returns null to its caller.
    qFatal("form %s has no control %s of that kind", qPrintable(mName), qPrintable(name));
}

void Form::runLoad()
{
    Application::dispatch([this] { emit Load(); });
}

void Form::Show()
{
    // A Load handler may have ended the program before the form is shown.
    if (Application::hasEnded())
        return;
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
    // Later calls leave the focus where the user had it.
    if (!mShownBefore) {
        mShownBefore = true;
        focusFirstControl();
    }
}

void Form::Hide() { hide(); }

void Form::unload() { close(); }

void Form::focusFirstControl()
{
    for (Control *control : mTabOrder) {
        QWidget *w = control->widget();
        // A combo box takes the focus in its edit field, the frame's focus proxy.
        const QWidget *taker = w->focusProxy() ? w->focusProxy() : w;
        if (w->isEnabled() && w->isVisibleTo(this) && taker->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Stops a second pass when an Unload handler closes the form again; after the program's end no
    // Unload is raised.
    if (mUnloading || Application::hasEnded())
        return;
    mUnloading = true;
    Application::dispatch([this] { emit Unload(); });
    hide();
    // Deletion waits for the event loop, because the close may come from a handler of this form
    // that still has to return.
    deleteLater();
    Application::unloaded(this);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control took clicks the default button; Esc clicks the cancel button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (enter || escape) {
        for (Control *control : mByName) {
            auto *button = dynamic_cast<CommandButton *>(control);
            if (button && button->isEnabled() && button->isVisibleTo(this)
                && (enter ? button->isDefaultButton() : button->isCancelButton())) {
                // Raises the same signal as a mouse click, so the button's handler runs as usual.
                button->click();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mClient->setGeometry(rect());
}

} // namespace forms
