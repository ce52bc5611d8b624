#include "TTaskWindow.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScrollArea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Where a window of this size opens over the main screen's views: centred on them, on the
// screen whatever its size. area and screen in the coordinates the window is placed in.
QRect CentredOver(const QWidget &window, const QRect &area, const QRect &screen, QSize size)
{
    size = size.boundedTo(area.size());
    if (window.minimumWidth() == window.maximumWidth())
        size.setWidth(window.minimumWidth());
    // A window of fixed height keeps it, and its top stays on the screen.
    if (window.minimumHeight() == window.maximumHeight())
        size.setHeight(window.minimumHeight());
    const int top = std::max(area.top(), std::min(area.center().y() - size.height() / 2, area.bottom() + 1 - size.height()));
    // A window wider than the views stays on the screen.
    const int left = std::max(screen.left(), std::min(area.center().x() - size.width() / 2, screen.right() + 1 - size.width()));
    return QRect(QPoint(left, top), size);
}

} // namespace

TTaskWindow::TTaskWindow(QWidget *parent)
    : TWindow(parent), m_Title(new QLabel(this)), m_Content(new QWidget(this)),
      m_ContentLayout(new QVBoxLayout(m_Content)), m_Ok(new QPushButton(tr("OK"), this)),
      m_Cancel(new QPushButton(tr("Cancel"), this))
{
    m_ContentLayout->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Title);
    layout->addWidget(m_Content, 1);
    auto *buttons = new QHBoxLayout;
    m_ControlRow = buttons;
    buttons->addStretch();
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &TTaskWindow::OnOk);
    connect(m_Cancel, &QPushButton::clicked, this, &TTaskWindow::OnCancel);
    hide();
}

void TTaskWindow::Setup()
{
    TWindow::Setup();
    if (m_PresetSize > 0)
        setFixedWidth(m_PresetSize);
    if (m_ContentHeight > 0)
        m_Content->setFixedHeight(m_ContentHeight);
}

void TTaskWindow::ShowWindow(bool modal)
{
    SetupIfRequired();
    if (isWindow()) {
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        PlaceOverMainScreen();
    } else if (m_FullScreen && MainScreen && parentWidget() == MainScreen) {
        // Over the main screen's views on a page of its own, its texts light on it; over
        // the setup window, on the window's page, below its status line and between its
        // columns of buttons.
        if (MainScreen->IsSetupWindowShown())
            setGeometry(NAVIGATION_BUTTON_WIDTH, STATUS_WINDOW_HEIGHT, MainScreen->width() - 2 * NAVIGATION_BUTTON_WIDTH,
                        MainScreen->height() - STATUS_WINDOW_HEIGHT);
        else
            setGeometry(MainScreen->GetViewArea());
        ApplyBackground();
    } else if (m_PreferredPositionSet) {
        // A window its owner placed (a wizard over the setup window) opens there on a
        // page of its own, not at its parent's corner with the screen showing through.
        move(m_PreferredPosition);
        ApplyBackground();
    } else if (MainScreen && parentWidget() == MainScreen && !testAttribute(Qt::WA_Moved)) {
        // One its owner never placed would open at the screen's corner, under the navigation
        // column that then takes the touches meant for its buttons.
        setGeometry(CentredOver(*this, MainScreen->GetViewArea(), MainScreen->rect(),
                                sizeHint().expandedTo(QSize(360, 200))));
        ApplyBackground();
    }
    show();
    raise();
    NoteShown();
    if (MainScreen)
        MainScreen->GetWindowManager()->WatchTaskWindow(this);
}

void TTaskWindow::PlaceOverMainScreen()
{
    // A window of its own opens over the main screen's views, beside the map's menus,
    // large enough for its title, content and buttons, and on a page of its own.
    if (!MainScreen)
        return;
    const QPoint origin = MainScreen->mapToGlobal(QPoint(0, 0));
    const QRect area = MainScreen->GetViewArea().translated(origin);
    setGeometry(CentredOver(*this, area, QRect(origin, MainScreen->size()),
                            m_FullScreen ? area.size() : sizeHint().expandedTo(QSize(360, 200))));
    ApplyBackground();
    QFont font = m_Title->font();
    font.setBold(true);
    font.setPixelSize(16);
    m_Title->setFont(font);
}

void TTaskWindow::HideWindow()
{
    hide();
}

void TTaskWindow::SetTitle(const QString &title)
{
    m_Title->setText(title);
}

QString TTaskWindow::GetTitle() const
{
    return m_Title->text();
}

void TTaskWindow::SetTitleIcon(const QString &name)
{
    m_TitleIcon = name;
}

void TTaskWindow::AddWidgetToLayout(QWidget *widget)
{
    m_ContentLayout->addWidget(widget);
}

void TTaskWindow::AddLayoutToLayout(QLayout *layout)
{
    m_ContentLayout->addLayout(layout);
}

void TTaskWindow::SetGuideId(int chapter, int page)
{
    m_GuideChapter = chapter;
    m_GuidePage = page;
    DeclareGuidePage();
}

void TTaskWindow::ResetGuideId()
{
    m_GuideChapter = -1;
    m_GuidePage = -1;
    DeclareGuidePage();
}

void TTaskWindow::DeclareGuidePage()
{
    if (MainScreen && isVisible())
        MainScreen->SetWindowGuide(this, m_GuideChapter, m_GuidePage);
}

void TTaskWindow::showEvent(QShowEvent *event)
{
    TWindow::showEvent(event);
    // Shown by ShowWindow or by a plain show(), with the page its own showEvent chose.
    DeclareGuidePage();
}

void TTaskWindow::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    // A hide of the parent screen is no closing of the window.
    if (MainScreen && isHidden())
        MainScreen->SetWindowGuide(this, -1, -1);
}

TPushButton *TTaskWindow::AddControlButton(int index, const QString &iconName, const QString &toolTip)
{
    TPushButton *button = m_ControlButtons.value(index, nullptr);
    if (!button) {
        button = new TPushButton(this, index, QString());
        // The strip keeps the buttons in the order of their indexes, left of OK.
        const auto later = m_ControlButtons.lowerBound(index);
        const int position = int(std::distance(m_ControlButtons.begin(), later));
        m_ControlRow->insertWidget(position, button);
        m_ControlButtons.insert(index, button);
    }
    // Without its picture a control button (a wizard's Back and Next) would be a button
    // the operator cannot see: it shows its name instead.
    button->SetControlIcon(iconName, toolTip);
    button->SetToolTip(toolTip);
    return button;
}

TPushButton *TTaskWindow::GetControlButton(int index) const
{
    return m_ControlButtons.value(index, nullptr);
}

void TTaskWindow::SetButtonVisibility(int index, bool visible)
{
    if (TPushButton *button = GetControlButton(index))
        SetButtonVisibility(button, visible);
}

void TTaskWindow::SetButtonVisibility(QPushButton *button, bool visible)
{
    if (button)
        button->setVisible(visible);
}

void TTaskWindow::AddWidgetToGridLayout(QWidget *widget, int row, int column, int rowSpan, int columnSpan,
                                        Qt::Alignment alignment)
{
    if (!m_Grid) {
        m_Grid = new QGridLayout;
        m_Grid->setContentsMargins(0, 0, 0, 0);
        m_ContentLayout->addLayout(m_Grid);
    }
    m_Grid->addWidget(widget, row, column, rowSpan, columnSpan, alignment);
}

void TTaskWindow::AddSpacerToLayout(int pixels)
{
    m_ContentLayout->addSpacing(pixels);
}

void TTaskWindow::ResizeToScrollArea(bool fitWidth)
{
    m_Content->adjustSize();
    const QSize wanted = sizeHint();
    if (fitWidth)
        resize(wanted);
    else
        resize(width(), wanted.height());
}

void TTaskWindow::PositionControlButtons()
{
    if (layout())
        layout()->activate();
}

void TTaskWindow::SetPreferredWindowPosition(const QPoint &position)
{
    m_PreferredPosition = position;
    m_PreferredPositionSet = true;
}

void TTaskWindow::AdjustWindowPosition()
{
    if (m_PreferredPositionSet)
        move(m_PreferredPosition);
}

void TTaskWindow::UseScrollingContent()
{
    if (m_ScrollArea)
        return;
    m_ScrollArea = new TScrollArea(this, true, false);
    m_ScrollArea->setWidgetResizable(true);
    m_ScrollArea->viewport()->setAutoFillBackground(false);
    delete layout()->replaceWidget(m_Content, m_ScrollArea);
    m_ScrollArea->setWidget(m_Content);
    m_Content->setAutoFillBackground(false);
    QScrollBar *bar = m_ScrollArea->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (bar->maximum() > 0 && value == bar->maximum())
            OnMaxScrollLimit();
    });
}

QScrollBar *TTaskWindow::GetContentScrollBar() const
{
    return m_ScrollArea ? m_ScrollArea->verticalScrollBar() : nullptr;
}

int TTaskWindow::GetMaximumContentheight() const
{
    return qMax(0, MAX_TASK_WINDOW_HEIGHT - TASK_WINDOW_CONTROLS_HEIGHT - m_Title->sizeHint().height());
}

void TTaskWindow::OnMaxScrollLimit() {}

void TTaskWindow::SetBackgroundOpacity(double opacity)
{
    m_BackgroundOpacity = std::clamp(opacity, 0.0, 1.0);
    ApplyBackground();
}

void TTaskWindow::ApplyBackground()
{
    QPalette page = palette();
    QColor background(43, 48, 54);
    background.setAlphaF(m_BackgroundOpacity);
    page.setColor(QPalette::Window, background);
    page.setColor(QPalette::WindowText, Qt::white);
    setPalette(page);
    setAutoFillBackground(true);
}
