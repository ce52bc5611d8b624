/*
 * Hosts the list of steering alarms in a pop-up and fixes its size on each show. Setup builds the
 * window, its tick button and the list widget; the list then fills itself, so no alarm data passes
 * through here. On a panel 272 pixels high showEvent also places the window itself, while
 * elsewhere it fixes only the size.
 */
#include "TSteeringAlarms.h"

#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "SteeringScreens.h"
#include "TScrollArea.h"
#include "TSteeringAlarmsWidget.h"

#include <QPushButton>
#include <QShowEvent>

TSteeringAlarms::TSteeringAlarms(QWidget *parent)
    : TPopupWindow(parent)
{
    SteeringScreens::SetWhiteText(this, true);
    SetAdjustOnShow(SCREEN_HEIGHT != 272);
}

TSteeringAlarms::~TSteeringAlarms() = default;

void TSteeringAlarms::Setup()
{
    TPopupWindow::Setup();
    SetTitle(tr("Steering Alarms"));
    AddButton(QString());
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    connect(GetButton(0), &QPushButton::clicked, this, &TSteeringAlarms::OnBack);

    m_AlarmsWidget = new TSteeringAlarmsWidget(nullptr);
    // Placed by showEvent, not by the pop-up's layout.
    m_AlarmsWidget->setParent(this);
    // The font is set before the list's Setup because rows are given font() when they are made,
    // which may be long after the loop below has run.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    m_AlarmsWidget->setFont(font);
    m_AlarmsWidget->Setup();
    m_AlarmsWidget->GetScrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(font);
}

void TSteeringAlarms::AdjustForShow()
{
    TPopupWindow::AdjustForShow();
    SetAdjustOnShow(SCREEN_HEIGHT != 272);
}

void TSteeringAlarms::OnBack()
{
    HideWindow();
}

void TSteeringAlarms::showEvent(QShowEvent *event)
{
    TPopupWindow::showEvent(event);
    if (GetAdjustOnShow()) {
        setFixedSize(width(), WINDOW_TOOLBAR_BUTTON_HEIGHT + POPUP_WINDOW_TITLEBAR_HEIGHT
                                  + 2 * (POPUP_WINDOW_CONTENT_Y_OFFSET + POPUP_WINDOW_FRAME_BORDER_HEIGHT) + 300);
    } else {
        setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - 3, SCREEN_HEIGHT - 3);
        // With a height of 272 the window is 269 high, (272 - 269) / 2 gives 1, and qMax lifts y
        // to 3.
        move(3, qMax(3, (SCREEN_HEIGHT - height()) / 2));
    }
    if (m_AlarmsWidget) {
        // Both values derive from the window's present size, so this must follow the setFixedSize
        // calls above.
        m_AlarmsWidget->setFixedSize(width() - 2 * POPUP_WINDOW_CONTENT_X_OFFSET - POPUP_WINDOW_FRAME_BORDER_WIDTH,
                                     GetContentSizeForWindowSize(size()).height());
        m_AlarmsWidget->move(POPUP_WINDOW_CONTENT_X_OFFSET, POPUP_WINDOW_CONTENT_Y_OFFSET);
    }
}
