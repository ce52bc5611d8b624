#include "TScreen.h"
#include "TCustomizeEditWidget.h"
#include "TSoundOutput.h"

#include "TAlarmWidget.h"

#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TBaseToolBar.h"
#include "TDashboard.h"
#include "TFullWindow.h"
#include "TGuideWidget.h"
#include "TMiniWindow.h"
#include "TSharedPixmapManager.h"
#include "TWindow.h"

#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QStringList>
#include <QDir>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <QCoreApplication>
#include <QTimer>

namespace {

// The space the menu toolbars keep between a menu and the one it opened from.
constexpr int MenuConnectorWidth = 24;

// A view's window on the console's dark page with light text, so that no view opens as a
// black screen.
void DressAsPage(QWidget *window)
{
    QPalette page = window->palette();
    page.setColor(QPalette::Window, QColor(43, 48, 54));
    page.setColor(QPalette::WindowText, Qt::white);
    window->setPalette(page);
    window->setAutoFillBackground(true);
}

// A strip view goes out of sight, announced to the windows that follow the strip.
void HideStripView(TWindowManager &manager, int index, QWidget *window, QWidget *frame)
{
    emit manager.MiniViewHiding(index);
    if (auto *shown = qobject_cast<TWindow *>(window))
        shown->HideWindow();
    else if (window)
        window->hide();
    if (frame)
        frame->hide();
    manager.SetMiniViewObscured(index, false);
    emit manager.MiniViewHidden(index);
}

} // namespace

TScreen *MainScreen = nullptr;

TScreen::TScreen(QWidget *parent)
    : QWidget(parent)
{
    connect(&m_WindowManager, &TWindowManager::DefaultViewRestored, this, &TScreen::OnNavigationButtonClicked);
    connect(&m_WindowManager, &TWindowManager::MiniViewMaximized, this, &TScreen::OnMiniViewMaximized);
    connect(&m_WindowManager, &TWindowManager::MiniViewStripChanged, this, &TScreen::OnMiniViewStripChanged);
    // What lies over the strip changes as pop-ups and task windows come and go.
    for (auto signal : {&TWindowManager::PopupOpened, &TWindowManager::AllPopupsClosed,
                        &TWindowManager::TaskWindowOpened, &TWindowManager::AllTaskWindowsClosed})
        connect(&m_WindowManager, signal, this, &TScreen::UpdateObscuredMiniViews);
}

TScreen::~TScreen()
{
    // The watch goes first: the children's ends must not place a bar being destroyed.
    delete m_AlarmPlaceWatch;
}

void TScreen::Setup()
{
    resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The alarm bar, hidden until an alarm is shown in it.
    if (!m_AlarmWidget) {
        m_AlarmWidget = new TAlarmWidget(this);
        m_AlarmWidget->setObjectName(QStringLiteral("AlarmBar"));
        m_AlarmWidget->hide();
        // Connected before anyone else hears the bar, so the page opens in a shown window.
        connect(m_AlarmWidget, &TAlarmWidget::SetupScreen, this, &TScreen::OpenSetupWindow);
        connect(m_AlarmWidget, &TAlarmWidget::AlarmSetupScreen, this, &TScreen::OpenSetupWindow);
    }
}

void TScreen::OpenSetupWindow()
{
    for (const SNavigationRegistration &view : qAsConst(m_NavigationRegistrations)) {
        if (view.fullWindow && view.fullWindow->metaObject()->indexOfSignal("CloseWindow()") >= 0) {
            if (!view.fullWindow->isVisible())
                OnNavigationButtonClicked(view.index);
            return;
        }
    }
}

void TScreen::AddCanvas(TCanvas *canvas, int layer)
{
    canvas->setParent(this);
    canvas->setGeometry(rect());
    if (layer != 0)
        canvas->raise();
    m_Canvases.append(canvas);
}

void TScreen::SetDashboard(TDashboard *dashboard)
{
    m_Dashboard = dashboard;
    if (dashboard)
        dashboard->setParent(this);
}

void TScreen::HardKeyFunctionsRegistered()
{
    // The stand-in's screen shows no hard-key labels that would follow the functions.
}

void TScreen::DisplayStartupFullView()
{
    // Every canvas covers the whole screen. The first one is the screen's backdrop and
    // stays; in front of it the canvas of the default view (the map on a console that
    // guides), while the others wait for their navigation buttons.
    for (TCanvas *canvas : qAsConst(m_Canvases)) {
        canvas->setGeometry(rect());
        canvas->setVisible(canvas == m_Canvases.first());
    }
    OnNavigationButtonClicked(m_WindowManager.GetDefaultView());
    LayOutNavigationBar();
    PlaceDashboard();
}

void TScreen::PlaceDashboard()
{
    // The dashboard strip along the bottom, between the navigation bar and the shown
    // canvas's menu column, in front of whichever canvas is shown.
    if (!m_Dashboard)
        return;
    const int menuColumn = m_ShownCanvas ? m_ShownCanvas->GetRootToolbarRect().width() : 0;
    m_Dashboard->setGeometry(NAVBAR_WIDTH, height() - TYPICAL_DASHBOARD_HEIGHT, width() - NAVBAR_WIDTH - menuColumn,
                             TYPICAL_DASHBOARD_HEIGHT);
    m_Dashboard->LayOutBlocks();
    // The setup window takes the whole panel: the dashboard waits behind it.
    m_Dashboard->setVisible(!IsSetupWindowShown());
    m_Dashboard->raise();
    // A shown alarm stays in front of every view.
    if (m_AlarmWidget && m_AlarmWidget->isVisible())
        m_AlarmWidget->raise();
}

void TScreen::SetReservedBottomHeights(int menuColumn, int bottom)
{
    m_ReservedMenuColumnHeight = menuColumn;
    m_ReservedBottomHeight = bottom;
}

int TScreen::GetReservedBottomHeight(bool bottom) const
{
    return bottom ? m_ReservedBottomHeight : m_ReservedMenuColumnHeight;
}

namespace {

// Whether a touch on the widget works something: it is, or is part of, one of the widget
// libraries' controls (buttons, keys, lists, rows, fields). Windows, frames, labels and the
// views behind them (the map, a camera's picture) take the bar over them.
bool IsControl(const QWidget *widget, const QWidget *screen)
{
    static const char *const controls[] = {"QAbstractButton", "QAbstractItemView", "QLineEdit", "QAbstractSpinBox",
                                           "QComboBox", "QAbstractSlider", "QTextEdit", "QPlainTextEdit", "QTabBar",
                                           "TButtonSurface", "TDataBlock", "TEditWidget", "TMultiListControl",
                                           "TProperty"};
    for (const QWidget *part = widget; part && part != screen; part = part->parentWidget()) {
        for (const char *control : controls) {
            if (part->inherits(control))
                return true;
        }
    }
    return false;
}

// Tells the screen when a widget on it comes, goes, moves or changes size.
class TAlarmPlaceWatch : public QObject
{
public:
    TAlarmPlaceWatch(TScreen *screen, std::function<void(QWidget *)> changed)
        : QObject(screen)
        , m_Screen(screen)
        , m_Changed(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (watched->isWidgetType() && m_Screen->isAncestorOf(static_cast<QWidget *>(watched)))
                m_Changed(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    TScreen *m_Screen;
    std::function<void(QWidget *)> m_Changed;
};

} // namespace

QList<QRect> TScreen::ControlAreas(const QWidget *bar) const
{
    QList<QRect> areas;
    for (QWidget *widget : findChildren<QWidget *>()) {
        if (widget == bar || bar->isAncestorOf(widget) || !widget->isVisible() || !IsControl(widget, this))
            continue;
        const QRect area(widget->mapTo(this, QPoint(0, 0)), widget->size());
        // A control under a window or an editor in front of it takes no touch there.
        const QPoint inset(qMin(4, area.width() / 2), qMin(4, area.height() / 2));
        for (const QPoint &point : {area.center(), area.topLeft() + inset, area.bottomRight() - inset,
                                    QPoint(area.right() - inset.x(), area.top() + inset.y()),
                                    QPoint(area.left() + inset.x(), area.bottom() - inset.y())}) {
            const QWidget *front = childAt(point);
            if (front && (front == widget || widget->isAncestorOf(front))) {
                areas << area;
                break;
            }
        }
    }
    return areas;
}

void TScreen::ScheduleAlarmPlacement()
{
    if (m_AlarmPlacementPending)
        return;
    m_AlarmPlacementPending = true;
    QTimer::singleShot(0, this, [this] {
        m_AlarmPlacementPending = false;
        if (m_AlarmWidget && m_AlarmWidget->isVisible())
            PlaceAlarmWidget(m_AlarmWidget);
    });
}

void TScreen::PlaceAlarmWidget(QWidget *widget)
{
    if (!widget)
        return;
    // Beside the navigation bar and the menu column, which stay usable while an alarm
    // shows, and on the dashboard's top edge: the light bar and the map's buttons above
    // stay in sight.
    const int menuColumn = m_ShownCanvas ? m_ShownCanvas->GetRootToolbarRect().width() : 0;
    const int right = qMax(qMax(menuColumn, NAVBAR_WIDTH), m_ReservedRightWidth);
    const int width = qMax(0, this->width() - NAVBAR_WIDTH - right);
    const int height = widget->sizeHint().height();
    const int bottom = this->height() - (IsSetupWindowShown() ? 0 : TYPICAL_DASHBOARD_HEIGHT);
    // A touch meant for a key, a row or a button must reach it: where the usual place covers
    // a control (the keyboard's last row, a setup page's lower rows and buttons), the bar
    // goes up to the nearest place clear of every control, and stays where it is when there
    // is none at all.
    // A window that fills the room above the dashboard with controls (an editor's keys)
    // leaves the bar the dashboard's place below them: the dashboard's figures are read
    // again once the bar goes, while a key under the bar would type nothing.
    const bool transparent = widget->testAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QList<QRect> controls = ControlAreas(widget);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    const auto clear = [&](int y) {
        const QRect place(NAVBAR_WIDTH, y, width, height);
        return std::none_of(controls.begin(), controls.end(), [&](const QRect &area) { return area.intersects(place); });
    };
    const int usual = qMax(0, bottom - height);
    int top = usual;
    while (top >= 0 && !clear(top))
        --top;
    if (top < 0 && m_Dashboard && m_Dashboard->isVisible()) {
        const QRect dashboard(m_Dashboard->mapTo(this, QPoint(0, 0)), m_Dashboard->size());
        controls.erase(std::remove_if(controls.begin(), controls.end(),
                                      [&](const QRect &area) { return dashboard.contains(area); }),
                       controls.end());
        top = usual;
        while (top + height <= this->height() && !clear(top))
            ++top;
        if (top + height > this->height())
            top = -1;
    }
    widget->setGeometry(NAVBAR_WIDTH, top < 0 ? usual : top, width, height);
    widget->raise();
    if (!m_AlarmPlaceWatch && QCoreApplication::instance()) {
        m_AlarmPlaceWatch = new TAlarmPlaceWatch(this, [this](QWidget *changed) {
            if (m_AlarmWidget && m_AlarmWidget->isVisible() && changed != m_AlarmWidget
                && !m_AlarmWidget->isAncestorOf(changed))
                ScheduleAlarmPlacement();
        });
        QCoreApplication::instance()->installEventFilter(m_AlarmPlaceWatch);
    }
}

void TScreen::SetTaskSaving(bool saving)
{
    m_TaskSaving = saving;
    setEnabled(!saving);
}

void TScreen::ToggleToolTips()
{
    m_ToolTipsShown = !m_ToolTipsShown;
    emit NotifyToolTipsToggled();
}

void tscreenPlaySound(ESoundType type)
{
    if (MainScreen && MainScreen->GetSoundOutput())
        MainScreen->GetSoundOutput()->Play(false, 100, type);
}

void TScreen::OnUSBButtonClick()
{
    emit USBButtonClicked();
}

QString TScreen::TakeScreenShot()
{
    const QString folder = m_ScreenShotFolder.isEmpty() ? QDir::tempPath() : m_ScreenShotFolder;
    const QString path = QDir(folder).filePath(
        QStringLiteral("screenshot_%1.png")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"))));
    // Pictures drawn straight onto the display would be missing from the grab: their
    // owners paint them while the screenshot lasts.
    emit NotifyScreenShot(true);
    const bool saved = grab().save(path, "PNG");
    emit NotifyScreenShot(false);
    return saved ? path : QString();
}

void TScreen::SetNavigationButtonToolTip(int index, const QString &tooltip)
{
    m_NavigationButtons[index].toolTip = tooltip;
    LayOutNavigationBar();
}

void TScreen::SetNavigationButtonIcon(int index, const QImage &icon)
{
    m_NavigationButtons[index].icon = icon;
    LayOutNavigationBar();
}

void TScreen::SetNavigationButtonEnabled(int index, bool enabled)
{
    m_NavigationButtons[index].enabled = enabled;
    LayOutNavigationBar();
}

QString TScreen::GetNavigationButtonToolTip(int index) const
{
    return m_NavigationButtons.value(index).toolTip;
}

QImage TScreen::GetNavigationButtonIcon(int index) const
{
    return m_NavigationButtons.value(index).icon;
}

bool TScreen::IsNavigationButtonEnabled(int index) const
{
    return m_NavigationButtons.value(index).enabled;
}

void TScreen::Register(const SNavigationRegistration &registration)
{
    m_NavigationRegistrations.append(registration);
    for (QWidget *window : {registration.miniWindow, registration.fullWindow}) {
        if (!window)
            continue;
        connect(window, &QObject::destroyed, &m_RegisteredWindowsWatch, [this](QObject *gone) {
            for (SNavigationRegistration &known : m_NavigationRegistrations) {
                if (known.miniWindow == gone)
                    known.miniWindow = nullptr;
                if (known.fullWindow == gone)
                    known.fullWindow = nullptr;
            }
        });
    }
    m_NavigationButtons[registration.index].toolTip = registration.tooltip;
    // A named icon that a library drew at run time (a plug-in's) dresses the button, unless
    // it already has a picture of its own.
    if (!registration.iconName.isEmpty() && m_NavigationButtons[registration.index].icon.isNull()) {
        const QPixmap named = TSharedPixmapManager::GetNamedPixmap(registration.iconName);
        if (!named.isNull())
            m_NavigationButtons[registration.index].icon = named.toImage();
    }
    if (!m_NavigationButtonWidgets.contains(registration.index)) {
        auto *button = new TNavigationButton(registration.index, this);
        // Known by its navigation name, also while it shows only an icon.
        button->setObjectName(registration.name);
        button->hide();
        connect(button, &TNavigationButton::DraggedOffRight, &m_WindowManager, &TWindowManager::OnDraggedOffRight);
        connect(button, &TNavigationButton::Clicked, this, &TScreen::OnNavigationButtonClicked);
        m_NavigationButtonWidgets.insert(registration.index, button);
    }
    // A button that comes while the console runs (an implement's) joins the bar.
    LayOutNavigationBar();
}

void TScreen::AddNavigationButton(int index, const QString &name, QWidget *miniWindow, TCanvas *canvas,
                                  QWidget *fullWindow, const QString &tooltip, bool)
{
    Register({index, 'A', name, QString(), miniWindow, canvas, fullWindow, tooltip});
}

void TScreen::AddNavigationButton(int index, const QString &name, const QString &tooltip)
{
    Register({index, 'B', name, QString(), nullptr, nullptr, nullptr, tooltip});
}

void TScreen::AddNavigationButtonWithIcon(int index, const QString &iconName, const QString &name,
                                          QWidget *miniWindow, TCanvas *canvas, QWidget *fullWindow,
                                          const QString &tooltip)
{
    Register({index, 'C', name, iconName, miniWindow, canvas, fullWindow, tooltip});
}

void TScreen::AddNavigationButtonWithIcon(int index, const QString &iconName, const QString &name,
                                          QWidget *miniWindow, TCanvas *canvas, QWidget *fullWindow,
                                          const QString &tooltip, bool)
{
    Register({index, 'D', name, iconName, miniWindow, canvas, fullWindow, tooltip});
}

void TScreen::AddCanvasNavigationButton(int index, const QString &name, TCanvas *canvas, QWidget *window,
                                        const QString &tooltip)
{
    Register({index, 'E', name, QString(), nullptr, canvas, window, tooltip});
}

void TScreen::AddSetupNavigationButton(int index, const QString &name, TCanvas *canvas, QWidget *setupWindow,
                                       const QString &tooltip)
{
    Register({index, 'F', name, QString(), nullptr, canvas, setupWindow, tooltip});
    if (setupWindow && setupWindow->metaObject()->indexOfSignal("CloseWindow()") >= 0)
        connect(setupWindow, SIGNAL(CloseWindow()), this, SLOT(OnSetupWindowClosed()), Qt::UniqueConnection);
}

void TScreen::OnSetupWindowClosed()
{
    if (auto *window = qobject_cast<QWidget *>(sender()))
        window->hide();
    // Back to the view the setup window was opened over (the default one when it opened
    // first), not to the bare backdrop.
    const int back = m_ViewBeforeSetup >= 0 ? m_ViewBeforeSetup : m_WindowManager.GetDefaultView();
    m_ViewBeforeSetup = -1;
    const SNavigationRegistration *view = FindView(back);
    if (view && !IsSetupWindow(view->fullWindow)) {
        OnNavigationButtonClicked(back);
        return;
    }
    m_ShownView = -1;
    if (!m_Canvases.isEmpty())
        ShowCanvas(m_Canvases.first());
}

bool TScreen::IsSetupWindow(const QWidget *window)
{
    return window && window->metaObject()->indexOfSignal("CloseWindow()") >= 0;
}

void TScreen::NavigationButtonsAdded()
{
    m_NavigationButtonsAdded = true;
    LayOutNavigationBar();
}

void TScreen::AddGuideWidget(int group, TGuideWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(this);
    widget->hide();
    m_GuideWidgets[group].append(widget);
}

void TScreen::AddModalFadeout(QWidget *window, const QColor &colour)
{
    if (!window)
        return;
    QWidget *veil = m_Fadeouts.value(window, nullptr);
    if (!veil) {
        veil = new QWidget(this);
        veil->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        veil->setAutoFillBackground(true);
        m_Fadeouts.insert(window, veil);
        connect(window, &QObject::destroyed, this, [this, window] { RemoveModalFadeout(window); });
    }
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, colour);
    veil->setPalette(palette);
    veil->setGeometry(rect());
    veil->show();
    veil->raise();
    // The window stays above its veil when it is one of the screen's own children.
    if (window->parentWidget() == this)
        window->raise();
}

void TScreen::RemoveModalFadeout(QWidget *window)
{
    if (QWidget *veil = m_Fadeouts.take(window))
        veil->deleteLater();
}

void TScreen::HandOverWidget(QWidget *widget)
{
    m_HandedOverWidget = widget;
}

QRect TScreen::GetToolboxMenuArea() const
{
    const QRect area(NAVBAR_WIDTH, 0, width() - NAVBAR_WIDTH - m_ReservedRightWidth,
                     height() - m_ReservedMenuColumnHeight);
    return area.translated(mapToGlobal(QPoint(0, 0)));
}

bool TScreen::HasNavigationButton(int index) const
{
    for (const SNavigationRegistration &registration : m_NavigationRegistrations) {
        if (registration.index == index)
            return true;
    }
    return false;
}

void TScreen::RemoveNavigationButton(int index)
{
    CloseMiniView(index);
    for (int i = m_NavigationRegistrations.size() - 1; i >= 0; --i) {
        if (m_NavigationRegistrations.at(i).index == index)
            m_NavigationRegistrations.removeAt(i);
    }
    m_NavigationButtons.remove(index);
    m_HiddenNavigationButtons.remove(index);
    // The button may be the one whose signal led here.
    if (TNavigationButton *button = m_NavigationButtonWidgets.take(index)) {
        button->hide();
        button->deleteLater();
    }
    LayOutNavigationBar();
}

void TScreen::SetNavigationButtonVisible(int index, bool visible)
{
    if (visible)
        m_HiddenNavigationButtons.remove(index);
    else
        m_HiddenNavigationButtons.insert(index);
    LayOutNavigationBar();
}

bool TScreen::IsNavigationButtonVisible(int index) const
{
    return HasNavigationButton(index) && !m_HiddenNavigationButtons.contains(index);
}

void TScreen::ShowGuide(int group, int step)
{
    // A window in front keeps its own page; the one asked for returns when it goes.
    m_AskedGuideGroup = group;
    m_AskedGuideStep = step;
    const SWindowGuide *front = FrontWindowGuide();
    if (front) {
        group = front->group;
        step = front->step;
    }
    TGuideWidget *guide = nullptr;
    for (TGuideWidget *widget : m_GuideWidgets.value(group)) {
        if (widget->GetStep() == step)
            guide = widget;
    }
    if (!guide || guide == m_ActiveGuide)
        return;
    const bool started = !m_ActiveGuide;
    if (m_ActiveGuide) {
        m_ActiveGuide->removeEventFilter(this);
        m_ActiveGuide->hide();
    }
    m_ActiveGuide = guide;
    // Whoever takes the pane down ends the guide.
    guide->installEventFilter(this);
    // Beside the navigation bar, where the views open, not under it; clear of the menu
    // column and of a menu opened beside it, whose elements the pane names.
    const QRect area = GetViewArea();
    const int room = area.width() - WINDOW_TOOLBAR_BUTTON_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH - MenuConnectorWidth;
    const int width = std::max(1, std::min(guide->width(), room));
    // A pane without rows keeps its own height.
    const int wanted = guide->hasHeightForWidth() ? guide->heightForWidth(width) : guide->sizeHint().height();
    guide->setGeometry(area.left(), area.top(), width, wanted > 0 ? wanted : guide->height());
    guide->show();
    guide->raise();
    // The operator works in the window; the pane beside it only explains it.
    if (front && front->window->parentWidget() == this)
        guide->stackUnder(front->window);
    if (started)
        emit GuideStateChanged();
}

void TScreen::HideGuide()
{
    if (!m_ActiveGuide)
        return;
    m_ActiveGuide->removeEventFilter(this);
    m_ActiveGuide->hide();
    m_ActiveGuide = nullptr;
    emit GuideStateChanged();
}

bool TScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A hide of the screen itself is no end of the guide.
    if (event->type() == QEvent::Hide && m_ActiveGuide && watched == m_ActiveGuide && m_ActiveGuide->isHidden())
        HideGuide();
    if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        RenameViewTitle(window, window->windowTitle());
    }
    return QWidget::eventFilter(watched, event);
}

void TScreen::RenameViewTitle(QWidget *window, const QString &text)
{
    // The canvas's one title row belongs to the window shown on it: a hidden one's new
    // name is read when it shows again.
    QWidget *canvas = window ? window->parentWidget() : nullptr;
    QLabel *title = canvas ? canvas->findChild<QLabel *>(QStringLiteral("ViewTitle"), Qt::FindDirectChildrenOnly) : nullptr;
    if (title && window->isVisible() && !text.isEmpty())
        title->setText(text);
}

bool TScreen::IsGuideActive() const
{
    return !m_ActiveGuide.isNull();
}

void TScreen::SetWindowGuide(QWidget *window, int group, int step)
{
    if (!window)
        return;
    m_WindowGuides.erase(std::remove_if(m_WindowGuides.begin(), m_WindowGuides.end(),
                                        [window](const SWindowGuide &entry) {
                                            return entry.window.isNull() || entry.window == window;
                                        }),
                         m_WindowGuides.end());
    if (group >= 0)
        m_WindowGuides.append({window, group, step});
    if (m_ActiveGuide)
        ShowGuide(m_AskedGuideGroup, m_AskedGuideStep);
}

const TScreen::SWindowGuide *TScreen::FrontWindowGuide() const
{
    for (auto entry = m_WindowGuides.crbegin(); entry != m_WindowGuides.crend(); ++entry) {
        if (!entry->window.isNull())
            return &*entry;
    }
    return nullptr;
}

void TScreen::SetLaunchToolBar(TBaseToolBar *toolBar)
{
    m_LaunchToolBar = toolBar;
}

TBaseToolBar *TScreen::GetLaunchToolBar() const
{
    return m_LaunchToolBar;
}

void TScreen::SetSystemToolBar(TBaseToolBar *toolBar)
{
    m_SystemToolBar = toolBar;
}

TBaseToolBar *TScreen::GetSystemToolBar() const
{
    return m_SystemToolBar;
}

void TScreen::ShowCanvas(TCanvas *canvas)
{
    m_ShownCanvas = canvas;
    for (TCanvas *other : qAsConst(m_Canvases)) {
        if (other != canvas && other != m_Canvases.first())
            other->hide();
    }
    if (canvas) {
        canvas->setGeometry(rect());
        canvas->show();
        canvas->raise();
    }
    LayOutNavigationBar();
    if (m_NavigationButtonsAdded)
        PlaceDashboard();
    // The strip stays in front of the canvas shown, unless that canvas shows a full view
    // the operator opened: the strip gives way to it, its views resting meanwhile, and is
    // there again when the view goes.
    const bool giveWay = ShowsFullView(canvas);
    for (const SStripView &view : qAsConst(m_Strip)) {
        QWidget *frame = m_StripFrames.value(view.index);
        if (!frame || !view.shown)
            continue;
        frame->setVisible(!giveWay);
        if (!giveWay)
            frame->raise();
    }
    PlacePermanentToolBar();
}

void TScreen::PlacePermanentToolBar()
{
    auto *toolBar = qobject_cast<TBaseToolBar *>(m_PermanentToolBar);
    if (!toolBar)
        return;
    // The map's buttons give way to the setup window, whose title runs across the top
    // where they lie: they are the map's, and come back with it.
    if (toolBar->GetButtonCount() == 0 || (IsSetupWindowShown() && ShowsFullView(m_ShownCanvas))) {
        toolBar->hide();
        return;
    }
    // Shown, the toolbar sets its buttons up again and may change its size.
    toolBar->show();
    toolBar->move(width() - toolBar->width(), 0);
    toolBar->raise();
}

void TScreen::LayOutNavigationBar()
{
    if (!m_NavigationButtonsAdded)
        return;
    QList<int> shown;
    for (auto entry = m_NavigationButtonWidgets.cbegin(); entry != m_NavigationButtonWidgets.cend(); ++entry) {
        if (m_HiddenNavigationButtons.contains(entry.key()))
            entry.value()->hide();
        else
            shown.append(entry.key());
    }
    if (shown.isEmpty())
        return;
    // As tall as a menu button where there is room, shorter where there are many.
    const int buttonHeight = qMin(56, height() / shown.size());
    int top = 0;
    for (int index : qAsConst(shown)) {
        TNavigationButton *button = m_NavigationButtonWidgets.value(index);
        const SNavigationButton &look = m_NavigationButtons[index];
        button->setGeometry(0, top, NAVBAR_WIDTH, buttonHeight);
        // A button with nothing to open is offered to no one; its tip says why, where
        // the window it would open tells.
        const bool offered = look.enabled && HasViewToOpen(index);
        const QString reason = offered ? QString() : UnofferedReason(index);
        button->setToolTip(reason.isEmpty() ? look.toolTip : look.toolTip + QStringLiteral(": ") + reason);
        button->setEnabled(offered);
        if (!look.icon.isNull()) {
            button->setIcon(QIcon(QPixmap::fromImage(look.icon)));
            // The picture fills the button, as a word would, rather than a small icon's size.
            const int side = std::max(16, std::min(NAVBAR_WIDTH, buttonHeight) - 8);
            button->setIconSize(QSize(side, side));
            button->setText(QString());
        } else {
            // No picture: what the button opens, a word a line, small enough to fit; before
            // its application names it, the title of the view it opens.
            QString caption = look.toolTip;
            for (const SNavigationRegistration &registration : qAsConst(m_NavigationRegistrations)) {
                if (!caption.isEmpty())
                    break;
                if (registration.index != index)
                    continue;
                for (const QWidget *window : {registration.fullWindow, registration.miniWindow}) {
                    if (window && caption.isEmpty())
                        caption = window->windowTitle();
                }
                if (caption.isEmpty())
                    caption = registration.name.startsWith(QLatin1String("Nav")) ? registration.name.mid(3)
                                                                                 : registration.name;
            }
            const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            button->setText(words.mid(0, 3).join(QLatin1Char('\n')));
            QFont font = button->font();
            font.setPixelSize(10);
            button->setFont(font);
        }
        // The setup window takes the whole panel: the bar waits behind it.
        button->setVisible(!IsSetupWindowShown());
        button->raise();
        top += buttonHeight;
    }
}

bool TScreen::IsSetupWindowShown() const
{
    const SNavigationRegistration *view = FindView(m_ShownView);
    return view && IsSetupWindow(view->fullWindow);
}

const TScreen::SNavigationRegistration *TScreen::FindView(int index) const
{
    // The last registration of the button that names a canvas says where its view opens.
    const SNavigationRegistration *view = nullptr;
    for (const SNavigationRegistration &registration : m_NavigationRegistrations) {
        if (registration.index == index && registration.canvas)
            view = &registration;
    }
    return view;
}

QWidget *TScreen::WindowOf(const SNavigationRegistration &view)
{
    // A canvas with a menu column of its own (the map's) is the view itself, unless the
    // button names a full window for it (the virtual terminal's).
    if (!view.canvas->GetRootToolbarRect().isEmpty() && !view.fullWindow)
        return nullptr;
    for (QWidget *candidate : {view.fullWindow, view.miniWindow}) {
        const auto *window = qobject_cast<const TWindow *>(candidate);
        const auto *mini = qobject_cast<const TMiniWindow *>(candidate);
        if (candidate && (!window || window->IsOffered()) && (!mini || mini->IsAvailable()))
            return candidate;
    }
    return nullptr;
}

bool TScreen::HasViewToOpen(int index) const
{
    const SNavigationRegistration *view = FindView(index);
    // A button without a canvas opens its mini window in the strip.
    if (!view)
        return StripWindowOf(index);
    return !view->canvas->GetRootToolbarRect().isEmpty() || WindowOf(*view);
}

QString TScreen::UnofferedReason(int index) const
{
    for (const SNavigationRegistration &registration : m_NavigationRegistrations) {
        if (registration.index != index)
            continue;
        for (const QWidget *candidate : {registration.fullWindow, registration.miniWindow}) {
            const auto *window = qobject_cast<const TWindow *>(candidate);
            if (window && !window->IsOffered() && !window->GetUnofferedReason().isEmpty())
                return window->GetUnofferedReason();
        }
    }
    return QString();
}

QString TScreen::ViewTitle(const SNavigationRegistration &view, const QWidget *window)
{
    // The window's own title where it has one, else what its button says it opens.
    if (const auto *mini = qobject_cast<const TMiniWindow *>(window)) {
        if (!mini->GetTitle().isEmpty())
            return mini->GetTitle();
    }
    if (!window->windowTitle().isEmpty())
        return window->windowTitle();
    return view.tooltip;
}

QRect TScreen::GetViewArea() const
{
    const int bottom = m_Dashboard ? TYPICAL_DASHBOARD_HEIGHT : 0;
    return QRect(NAVBAR_WIDTH, 0, width() - NAVBAR_WIDTH, height() - bottom);
}

void TScreen::OnNavigationButtonClicked(int index)
{
    // A block's list left open would stay behind the view that comes, its Done out of reach.
    if (m_Dashboard) {
        if (TCustomizeEditWidget *open = m_Dashboard->GetOpenCustomizeEditor())
            open->Close();
    }
    const SNavigationRegistration *view = FindView(index);
    if (!view) {
        if (IsInMiniViewStrip(index))
            CloseMiniView(index);
        else
            OpenMiniView(index);
        return;
    }
    // The button's view comes into the full-view area; its mini window leaves the strip.
    if (IsSetupWindow(view->fullWindow)) {
        const SNavigationRegistration *shown = FindView(m_ShownView);
        if (shown && !IsSetupWindow(shown->fullWindow))
            m_ViewBeforeSetup = m_ShownView;
    }
    m_ShownView = index;
    CloseMiniView(index);
    TCanvas *const canvas = view->canvas;
    QWidget *const window = WindowOf(*view);
    // The canvas shows one view at a time: the window of another button goes.
    for (QWidget *child : canvas->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != window && qobject_cast<TWindow *>(child))
            child->hide();
    }
    ShowCanvas(canvas);
    // The full-view snapshots carry the state of the full window shown here.
    m_WindowManager.SetShownFullWindow(index, qobject_cast<TFullWindow *>(window));
    QLabel *title = canvas->findChild<QLabel *>(QStringLiteral("ViewTitle"), Qt::FindDirectChildrenOnly);
    auto *minimise = canvas->findChild<QPushButton *>(QStringLiteral("MinimiseView"), Qt::FindDirectChildrenOnly);
    if (minimise)
        minimise->hide();
    if (!window) {
        if (title)
            title->hide();
        return;
    }
    if (window->parentWidget() != canvas)
        window->setParent(canvas);
    DressAsPage(window);
    // The setup window takes the whole panel, over the navigation bar and the dashboard:
    // its pages are laid out for the panel between its own columns of buttons, and its
    // Exit brings the view back.
    if (IsSetupWindow(window)) {
        if (title)
            title->hide();
        window->setGeometry(rect().translated(-canvas->pos()));
        if (auto *shown = qobject_cast<TWindow *>(window))
            shown->ShowWindow(true);
        else
            window->show();
        window->raise();
        LayOutNavigationBar();
        PlaceDashboard();
        return;
    }
    // The view's frame: a title row over the window, so that no view opens unnamed.
    if (!title) {
        title = new QLabel(canvas);
        title->setObjectName(QStringLiteral("ViewTitle"));
        QPalette bar = title->palette();
        bar.setColor(QPalette::Window, QColor(70, 78, 88));
        bar.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(bar);
        title->setAutoFillBackground(true);
        title->setIndent(8);
        QFont font = title->font();
        font.setPixelSize(16);
        font.setBold(true);
        title->setFont(font);
    }
    const QRect area = GetViewArea().translated(-canvas->pos());
    constexpr int TitleHeight = 28;
    title->setGeometry(area.left(), area.top(), area.width(), TitleHeight);
    window->setGeometry(area.adjusted(0, TitleHeight, 0, 0));
    if (auto *shown = qobject_cast<TWindow *>(window))
        shown->ShowWindow(true);
    else
        window->show();
    // A window narrower than the area leaves its canvas's menu column free: so does its
    // title row, over no key of the column. The permanent toolbar keeps its corner in
    // front of every view: the row, and its minimise, end beside it rather than under it.
    int titleRight = area.right();
    const auto *toolBar = qobject_cast<const TBaseToolBar *>(m_PermanentToolBar);
    if (toolBar && toolBar->isVisible()) {
        const QRect bar = toolBar->geometry().translated(-canvas->pos());
        if (bar.top() < area.top() + TitleHeight && bar.bottom() >= area.top() && bar.left() <= titleRight)
            titleRight = bar.left() - 1;
    }
    title->resize(std::min({area.width(), window->width(), titleRight - area.left() + 1}), TitleHeight);
    title->setText(ViewTitle(*view, window));
    // A window that names what it shows anew (a tab of a full view, a page of a mini
    // window shown here) renames its row.
    if (auto *mini = qobject_cast<TMiniWindow *>(window))
        connect(mini, &TMiniWindow::TitleChanged, this, &TScreen::OnViewWindowRenamed, Qt::UniqueConnection);
    else
        window->installEventFilter(this);
    // A window that placed itself over the title row as it showed goes back under it.
    if (window->geometry().intersects(title->geometry()))
        window->setGeometry(area.adjusted(0, TitleHeight, 0, 0));
    title->show();
    title->raise();
    window->raise();
    // A full view whose button also has a mini window may go into the strip.
    if (window == view->fullWindow && StripWindowOf(index)) {
        if (!minimise) {
            minimise = new QPushButton(QStringLiteral("_"), canvas);
            minimise->setObjectName(QStringLiteral("MinimiseView"));
            minimise->setToolTip(tr("Minimise"));
            connect(minimise, &QPushButton::clicked, this,
                    [this, minimise] { MinimiseFullView(minimise->property("view").toInt()); });
        }
        minimise->setProperty("view", index);
        minimise->setGeometry(titleRight + 1 - TitleHeight, area.top(), TitleHeight, TitleHeight);
        minimise->show();
        minimise->raise();
    }
    if (m_Dashboard)
        m_Dashboard->raise();
}

bool TScreen::ShowsFullView(const TCanvas *canvas) const
{
    const SNavigationRegistration *view = FindView(m_ShownView);
    return canvas && view && view->canvas == canvas && WindowOf(*view);
}

QWidget *TScreen::StripWindowOf(int index) const
{
    QWidget *window = nullptr;
    for (const SNavigationRegistration &registration : m_NavigationRegistrations) {
        if (registration.index == index && registration.miniWindow)
            window = registration.miniWindow;
    }
    const auto *shown = qobject_cast<const TWindow *>(window);
    const auto *mini = qobject_cast<const TMiniWindow *>(window);
    if (!window || (shown && !shown->IsOffered()) || (mini && !mini->IsAvailable()))
        return nullptr;
    return window;
}

QWidget *TScreen::FullViewOf(int index) const
{
    const SNavigationRegistration *view = FindView(index);
    if (!view || !view->fullWindow)
        return nullptr;
    const auto *window = qobject_cast<const TWindow *>(view->fullWindow);
    return !window || window->IsOffered() ? view->fullWindow : nullptr;
}

QList<int> TScreen::GetMiniViewStrip() const
{
    QList<int> views;
    for (const SStripView &view : m_Strip)
        views.append(view.index);
    return views;
}

void TScreen::OpenMiniView(int index)
{
    QWidget *const window = StripWindowOf(index);
    if (!window || IsInMiniViewStrip(index))
        return;
    m_WindowManager.OnShowMiniView(index);
    QWidget *&frame = m_StripFrames[index];
    if (!frame) {
        frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("MiniViewFrame"));
        frame->hide();
        auto *title = new QPushButton(frame);
        title->setObjectName(QStringLiteral("MiniViewTitle"));
        QFont font = title->font();
        font.setPixelSize(14);
        font.setBold(true);
        title->setFont(font);
        connect(title, &QPushButton::clicked, this, [this, index] { MaximiseMiniView(index); });
        // A view whose button opens its full view has no other way out of the strip.
        auto *close = new QPushButton(QStringLiteral("X"), frame);
        close->setObjectName(QStringLiteral("MiniViewClose"));
        close->setToolTip(tr("Close"));
        close->setFont(font);
        connect(close, &QPushButton::clicked, this, [this, index] { CloseMiniView(index); });
    }
    if (window->parentWidget() != frame)
        window->setParent(frame);
    DressAsPage(window);
    const QSize standard(MINI_WINDOW_SIZE, MINI_WINDOW_SIZE - MINI_WINDOW_CONTENT_Y_OFFSET);
    window->setGeometry(QRect(QPoint(0, MINI_WINDOW_CONTENT_Y_OFFSET), standard));
    // A window laid out for more room than the standard view says so by its minimum size,
    // which it knows once its content is built: its frame grows to hold it whole.
    if (auto *shown = qobject_cast<TWindow *>(window))
        shown->SetupIfRequired();
    const QSize content = window->minimumSize().expandedTo(standard);
    frame->resize(content.width(), MINI_WINDOW_CONTENT_Y_OFFSET + content.height());
    auto *title = frame->findChild<QPushButton *>(QStringLiteral("MiniViewTitle"));
    const int closeSide = MINI_WINDOW_CONTENT_Y_OFFSET;
    title->setGeometry(0, 0, frame->width() - closeSide, MINI_WINDOW_CONTENT_Y_OFFSET);
    frame->findChild<QPushButton *>(QStringLiteral("MiniViewClose"))
        ->setGeometry(frame->width() - closeSide, 0, closeSide, closeSide);
    // The row offers a maximise only where there is a full view to show.
    title->setEnabled(FullViewOf(index));
    auto *mini = qobject_cast<TMiniWindow *>(window);
    QString text = mini ? mini->GetTitle() : QString();
    if (text.isEmpty())
        text = window->windowTitle().isEmpty() ? m_NavigationButtons.value(index).toolTip : window->windowTitle();
    title->setText(text);
    if (mini)
        connect(mini, &TMiniWindow::TitleChanged, title, &QPushButton::setText, Qt::UniqueConnection);
    window->resize(content);
    m_Strip.append({index, window, false});
    LayOutMiniViewStrip();
}

void TScreen::CloseMiniView(int index)
{
    const int position = GetMiniViewStrip().indexOf(index);
    if (position < 0)
        return;
    LeaveStrip(position);
    LayOutMiniViewStrip();
}

void TScreen::LeaveStrip(int position)
{
    const SStripView view = m_Strip.takeAt(position);
    if (view.shown)
        HideStripView(m_WindowManager, view.index, view.window, m_StripFrames.value(view.index));
}

void TScreen::LayOutMiniViewStrip()
{
    for (int position = m_Strip.size() - 1; position >= 0; --position) {
        if (!m_Strip.at(position).window)
            m_Strip.removeAt(position);
    }
    // The newest view always stays, however tall; older ones leave while they do not fit.
    const auto height = [this] {
        int total = 0;
        for (const SStripView &view : m_Strip) {
            const QWidget *frame = m_StripFrames.value(view.index);
            total += frame ? frame->height() : MINI_WINDOW_SIZE;
        }
        return total;
    };
    while (m_Strip.size() > 1 && height() > GetViewArea().height())
        LeaveStrip(0);
    // The windows' own handlers may change the strip again: each view is looked up anew,
    // and what a nested lay-out did already is not done twice.
    for (int index : GetMiniViewStrip()) {
        const int position = GetMiniViewStrip().indexOf(index);
        QWidget *const frame = m_StripFrames.value(index);
        if (position < 0 || !frame)
            continue;
        QPointer<QWidget> window = m_Strip.at(position).window;
        if (m_WindowManager.AreAllMiniViewsHidden()) {
            if (!m_Strip.at(position).shown)
                continue;
            m_Strip[position].shown = false;
            HideStripView(m_WindowManager, index, window, frame);
            continue;
        }
        int top = 0;
        for (int above = 0; above < position; ++above) {
            const QWidget *aboveFrame = m_StripFrames.value(m_Strip.at(above).index);
            top += aboveFrame ? aboveFrame->height() : MINI_WINDOW_SIZE;
        }
        const QPoint place(NAVBAR_WIDTH, top);
        if (!m_Strip.at(position).shown) {
            m_Strip[position].shown = true;
            frame->move(place);
            emit m_WindowManager.MiniViewOpening(index);
            frame->show();
            frame->raise();
            if (auto *shown = qobject_cast<TWindow *>(window.data()))
                shown->ShowWindow(false);
            else if (window)
                window->show();
            emit m_WindowManager.MiniViewOpen(index);
            frame->raise();
        } else {
            if (frame->pos() != place) {
                frame->move(place);
                emit m_WindowManager.MiniViewHasMoved(index, place.x(), place.y());
            }
            // One opened just now comes to the front; the others keep giving way to a
            // full view shown over them.
            if (!ShowsFullView(m_ShownCanvas)) {
                frame->show();
                frame->raise();
            }
        }
    }
    UpdateObscuredMiniViews();
}

void TScreen::UpdateObscuredMiniViews()
{
    const QList<QWidget *> over = m_WindowManager.GetOpenPopupsAndTaskWindows();
    const QList<SStripView> strip = m_Strip;
    for (const SStripView &view : strip) {
        QWidget *const frame = m_StripFrames.value(view.index);
        if (!view.shown || !frame)
            continue;
        const QRect place(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        bool obscured = false;
        for (QWidget *window : over) {
            if (window->isVisible() && QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).intersects(place))
                obscured = true;
        }
        if (obscured == m_WindowManager.IsMiniViewObscured(view.index))
            continue;
        m_WindowManager.SetMiniViewObscured(view.index, obscured);
        emit m_WindowManager.MiniViewHasMoved(view.index, frame->x(), frame->y());
    }
}

void TScreen::OnMiniViewStripChanged()
{
    // A view hidden on its own leaves the strip until it is opened again.
    for (int position = m_Strip.size() - 1; position >= 0; --position) {
        if (m_WindowManager.IsMiniViewHidden(m_Strip.at(position).index))
            LeaveStrip(position);
    }
    LayOutMiniViewStrip();
}

void TScreen::MinimiseFullView(int index)
{
    const SNavigationRegistration *view = FindView(index);
    if (!view || !view->fullWindow || !StripWindowOf(index))
        return;
    auto *mini = qobject_cast<TMiniWindow *>(StripWindowOf(index));
    if (mini && !mini->CanChangeSize())
        return;
    if (auto *full = qobject_cast<TWindow *>(view->fullWindow))
        full->HideWindow();
    else
        view->fullWindow->hide();
    for (auto *row : view->canvas->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (row->objectName() == QLatin1String("ViewTitle") || row->objectName() == QLatin1String("MinimiseView"))
            row->hide();
    }
    m_WindowManager.SetShownFullWindow(-1, nullptr);
    m_WindowManager.OnMaximizeMiniView(-1);
    const int home = m_WindowManager.GetDefaultView();
    m_WindowManager.OnSwitchToView(home);
    if (home != index && FindView(home))
        OnNavigationButtonClicked(home);
    else if (!m_Canvases.isEmpty())
        ShowCanvas(m_Canvases.first());
    OpenMiniView(index);
    if (mini && IsInMiniViewStrip(index))
        mini->OnMinimize();
}

void TScreen::MaximiseMiniView(int index)
{
    auto *mini = qobject_cast<TMiniWindow *>(StripWindowOf(index));
    if (!IsInMiniViewStrip(index) || !FullViewOf(index))
        return;
    if (mini) {
        if (!mini->CanChangeSize() || !mini->IsMaximiseAccessible() || !mini->IsMaximiseEnabled()
            || !mini->CanMaximise())
            return;
        mini->OnMaximize();
    }
    m_WindowManager.OnMaximizeMiniView(index);
}

void TScreen::OnMiniViewMaximized(int index)
{
    if (FullViewOf(index))
        OnNavigationButtonClicked(index);
}
