/*
 * Builds a top-level window from a layout table and runs it from loading to deletion. The
 * constructor applies the form's own row, places the client area, builds the controls on it and
 * passes the client area's signals on as the form's. Load and Unload go through Program::dispatch,
 * and closing ends in Application::unloaded, which may end the program. The menu bar is made on
 * demand and shifts the client area down; from then on an application-wide event filter watches
 * for the keys that open it.
 */
#include "forms/hosting/Form.h"

#include "forms/access/AccessibleRoles.h"
#include "forms/access/AccessibleText.h"
#include "forms/access/Announcer.h"
#include "forms/kinds/ClickRule.h"
#include "forms/kinds/CommandButton.h"
#include "forms/basics/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <utility>

namespace forms {

FormClient::FormClient(QWidget *parent) : DrawingSurface(parent)
{
    ClickRule::attach(this, [this] { emit Click(); }, [this] { emit DblClick(); });
}

Form::Form(const Layout &layout) : QWidget(nullptr), mClient(new FormClient(this))
{
    // Before the form names itself: the toolkit keeps the first interface it makes for a widget.
    installAccessibleRoles();
    installAccessibleText();
    const OwnRow &row = layout.form;
    const OwnProperties &own = row.own<Form>();
    setObjectName(row.name);
    setCaption(row.caption);
    setFont(toQFont(own.font.value_or(defaultFormFont())));
    setPaletteColor(this, QPalette::Window, own.backColor.value_or(SystemColor::ButtonFace));
    setPaletteColor(this, QPalette::WindowText, own.foreColor.value_or(SystemColor::ButtonText));
    setAutoFillBackground(true);
    mClient->setAutoRedraw(own.autoRedraw);

    const QSize client(twipsToPixels(row.width), twipsToPixels(row.height));
    if (own.startUpPosition == StartUpPosition::Manual) {
        setGeometry(QRect(QPoint(twipsToPixels(row.left), twipsToPixels(row.top)), client));
    } else if (own.startUpPosition == StartUpPosition::CenterScreen && QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), client);
        placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        setGeometry(placed);
    } else {
        // The window system chooses the position; CenterScreen also comes here when there is no
        // primary screen.
        resize(client);
    }
    // The toolkit holds back the resize event of a window not yet shown, so the client area gets
    // its size here rather than at the first show.
    placeClientArea();

    buildControls(layout, mClient);

    connect(mClient, &FormClient::Click, this, &Form::Click);
    connect(mClient, &FormClient::DblClick, this, &Form::DblClick);
    connect(mClient, &DrawingSurface::MouseDown, this, &Form::MouseDown);
    connect(mClient, &DrawingSurface::MouseMove, this, &Form::MouseMove);
    connect(mClient, &DrawingSurface::MouseUp, this, &Form::MouseUp);
}

Form::~Form() = default;

void Form::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void Form::runLoad()
{
    // What a form shows as it loads is its starting state, not an answer to the user.
    const Announcer::Quiet quiet;
    Program::dispatch([this] { emit Load(); });
}

void Form::Show()
{
    if (Program::hasEnded())
        return;
    // Read before show() changes it, so that showing a form already on screen raises it without
    // announcing it again.
    const bool wasVisible = isVisible();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
    if (!mShownBefore) {
        mShownBefore = true;
        focusFirstControl(this);
    }
    if (!wasVisible)
        Announcer::windowShown(this);
}

void Form::Hide() { hide(); }

void Form::unload() { close(); }

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    // An Unload handler that closes the form again comes back here and must not raise Unload
    // twice. Once the program has ended, the close is accepted without the event.
    if (mUnloading || Program::hasEnded())
        return;
    mUnloading = true;
    Program::dispatch([this] { emit Unload(); });
    hide();
    // Deletion waits for the event loop, because a handler of this form or of one of its controls
    // may still be running. The runtime is told last, since unloading the last form ends the
    // program.
    deleteLater();
    Application::unloaded(this);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control took clicks the default button; Esc clicks the cancel button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (enter || escape) {
        for (Control *control : controls()) {
            auto *button = dynamic_cast<CommandButton *>(control);
            // The first match in the order of controls() is clicked. A disabled or hidden button
            // is passed over, and without a match the key gets the toolkit's usual handling.
            if (button && button->isEnabled() && button->isVisibleTo(this)
                && (enter ? button->isDefaultButton() : button->isCancelButton())) {
                button->click();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

QMenuBar *Form::menuBar()
{
    if (!mMenuBar) {
        // Taken before the bar exists: a client area of 400 x 300 with a bar 22 high makes the
        // window 400 x 322, and the client area stays 300 high. The height must be stored before
        // resize(), which on a visible form calls placeClientArea() through resizeEvent().
        const QSize client = mClient->size();
        mMenuBar = new QMenuBar(this);
        mMenuBar->setNativeMenuBar(false);
        // The height of a bar with its menus, whether or not they are added yet.
        QMenuBar probe;
        probe.addMenu(QStringLiteral("X"));
        mMenuBarHeight = probe.sizeHint().height();
        resize(client.width(), client.height() + mMenuBarHeight);
        placeClientArea();
        // The keys reach the control that has the focus first, and a key that it takes never
        // comes up to the form: the form watches them on their way.
        qApp->installEventFilter(this);
    }
    return mMenuBar;
}

// Sees the events of the whole application, so it first drops all but key events for widgets in
// this window. Alt down then up opens the bar; with Alt, F, the F clears mAltAlone and the release
// does nothing. An auto-repeated Alt cannot set the flag again.
bool Form::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The press of Alt may already carry the Alt modifier, so that one is masked out; Ctrl or
    // Shift held with it still counts as a combination.
    const bool alone = (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openMenuBar();
            return true;
        }
        // The toolkit passes a key on to each parent in turn: the same press may come by again.
        if (key->key() == Qt::Key_Alt)
            mAltAlone = mAltAlone || (alone && !key->isAutoRepeat());
        else
            mAltAlone = false;
    } else if (key->key() == Qt::Key_Alt && std::exchange(mAltAlone, false)) {
        openMenuBar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form::openMenuBar()
{
    if (!mMenuBar || !isEnabled())
        return;
    // Hidden and disabled menus are skipped; if no other is left, nothing opens.
    for (QAction *menu : mMenuBar->actions())
        if (menu->isVisible() && menu->isEnabled()) {
            mMenuBar->setActiveAction(menu);
            return;
        }
}

void Form::placeClientArea()
{
    // Without a bar the client area starts at 0 and fills the window.
    const int barHeight = mMenuBar ? mMenuBarHeight : 0;
    if (mMenuBar)
        mMenuBar->setGeometry(0, 0, width(), barHeight);
    mClient->setGeometry(0, barHeight, width(), height() - barHeight);
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeClientArea();
}

} // namespace forms
