#pragma once

#include "core/RuntimeError.h"
#include "forms/access/Access.h"
#include "forms/hosting/Application.h"
#include "forms/basics/DrawingSurface.h"
#include "forms/hosting/LayoutHost.h"

#include <QPointer>

class QMenuBar;
#include <QWidget>

namespace forms {

// Where a form opens.
enum class StartUpPosition : int {
    Manual = 0,          // at the Left, Top of its row
    CenterScreen = 2,
    WindowsDefault = 3,  // placed by the window system
};

// The client area of a form: the controls stand in it, the form draws and prints on it, and clicks
// on the form's own area come from it.
class FormClient : public DrawingSurface, public DeclaresAccess {
    Q_OBJECT
public:
    explicit FormClient(QWidget *parent);

    // Read as what the form has printed.
    Access access() const override { return {.role = QAccessible::Client, .printedOn = this}; }

signals:
    void Click();
    void DblClick();
};

// A form built from its layout table. A program's form derives from this, finds its controls by
// name and wires its handlers to their events in its constructor; its class gives the table as
// `static const forms::Layout &layout()`.
class Form : public QWidget, public LayoutHost, public DeclaresAccess {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Form";
    // What the form's own row sets.
    struct OwnProperties {
        std::optional<FontSpec> font;       // none: the locale's form font
        std::optional<OleColor> backColor;  // none: the button face
        std::optional<OleColor> foreColor;  // none: the button text
        StartUpPosition startUpPosition = StartUpPosition::Manual;
        bool autoRedraw = false;
    };

    explicit Form(const Layout &layout);
    ~Form() override;

    const QString &name() const { return layoutName(); }

    // A window, where the toolkit would call it a plain client area.
    Access access() const override { return {.role = QAccessible::Window}; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);

    // Shows the form modeless; the first time, the focus goes to the first control in tab order
    // that can take it. Nothing shows once the program has ended.
    void Show();
    void Hide();
    // Unloads the form, as its close box does.
    void unload();

    // Run by the runtime once, when the form is loaded.
    void runLoad();

    // The widget where the controls stand and the form's own clicks land (to drive it in tests).
    QWidget *clientArea() const { return mClient; }

    // The form's menu bar, made on first use above the client area: the window grows by its
    // height, so that the client area keeps the size of the layout.
    QMenuBar *menuBar();

    // The form's own drawing and printing, on its client area (see DrawingSurface).
    void cls() { mClient->cls(); }
    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::NewLine) { mClient->print(items, end); }
    const std::vector<PrintedRun> &printedRuns() const { return mClient->printedRuns(); }
    QPointF printPosition() const { return mClient->printPosition(); }
    double fontSize() const { return mClient->fontSize(); }
    void setFontSize(double points) { mClient->setFontSize(points); }
    const Picture &picture() const { return mClient->picture(); }
    void setPicture(const Picture &picture) { mClient->setPicture(picture); }
    OleColor foreColor() const { return mClient->foreColor(); }
    void setForeColor(OleColor color) { mClient->setForeColor(color); }
    OleColor backColor() const { return mClient->backColor(); }
    void setBackColor(OleColor color) { mClient->setBackColor(color); }
    bool autoRedraw() const { return mClient->autoRedraw(); }
    QFont printFont() const { return mClient->printFont(); }
    int drawWidth() const { return mClient->drawWidth(); }
    void setDrawWidth(int pixels) { mClient->setDrawWidth(pixels); }
    ScaleMode scaleMode() const { return mClient->scaleMode(); }
    void setScaleMode(ScaleMode mode) { mClient->setScaleMode(mode); }
    void scale(double x1, double y1, double x2, double y2) { mClient->scale(x1, y1, x2, y2); }
    double scaleWidth() const { return mClient->scaleWidth(); }
    double scaleHeight() const { return mClient->scaleHeight(); }
    void pSet(double x, double y, std::optional<OleColor> color = std::nullopt) { mClient->pSet(x, y, color); }
    void line(double x1, double y1, double x2, double y2, std::optional<OleColor> color = std::nullopt)
    {
        mClient->line(x1, y1, x2, y2, color);
    }
    void circle(double x, double y, double radius, std::optional<OleColor> color = std::nullopt)
    {
        mClient->circle(x, y, radius, color);
    }
    // What the client area shows: background, picture, and everything drawn and printed.
    QImage image() const { return mClient->image(); }

signals:
    void Load();
    // When the form is unloaded (its close box, or unload()), before it goes; not when the
    // program ends.
    void Unload();
    void Click();
    void DblClick();
    // On the form's own area, as a drawing surface raises them.
    void MouseDown(short button, short shift, float x, float y);
    void MouseMove(short button, short shift, float x, float y);
    void MouseUp(short button, short shift, float x, float y);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Alt pressed and released alone, or F10, opens the menu bar from the keyboard, wherever the
    // focus is on the form.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Show and Hide are the form's; the toolkit's own would skip what they do.
    using QWidget::hide;
    using QWidget::show;

    // Places the menu bar (where there is one) and the client area below it.
    void placeClientArea();
    // Opens the first menu of the bar that can be opened; its list takes the keys from then on.
    void openMenuBar();

    FormClient *mClient;
    QMenuBar *mMenuBar = nullptr;
    int mMenuBarHeight = 0;
    bool mAltAlone = false;  // Alt is held, and no other key was pressed since
    bool mShownBefore = false;
    bool mUnloading = false;
};

// Names the form's own row, the first of its layout.
inline constexpr OwnRowTag<Form> formRow{};

// The default instance of a form class: the first reference loads it (its Load handler runs).
template <class F>
F &instance()
{
    static QPointer<F> slot;
    if (!slot) {
        slot = new F;
        Application::load(slot.data());
    }
    return *slot;
}

} // namespace forms
