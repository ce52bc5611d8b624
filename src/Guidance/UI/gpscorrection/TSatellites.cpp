#include "TSatellites.h"

#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "TGPSAPI.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int MaximumWidth = 405;
constexpr int MaximumHeight = 597;
constexpr int SatellitesRefreshMilliseconds = 200;

} // namespace

TSatellites::TSatellites(QWidget *parent)
    : TPopupWindow(parent)
    , m_Layout(new QVBoxLayout())
    , m_SatelliteInfo(this)
{
    QPushButton *close = AddButton(QString());
    close->setObjectName(QStringLiteral("Close Satellites"));
    close->setToolTip(tr("Close"));
}

void TSatellites::Setup()
{
    TPopupWindow::Setup();
    move(POPUP_WINDOW_POS_X, POPUP_WINDOW_POS_Y);
    setFixedSize(qMin(WINDOW_MAX_WIDTH, MaximumWidth), qMin(WINDOW_MAX_HEIGHT, MaximumHeight));
    SetTitle(tr("Satellites"));
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    UseTimer(SatellitesRefreshMilliseconds);
    connect(GetTimer(), &QTimer::timeout, &m_SatelliteInfo, &TSatelliteInfoWidget::Refresh);
    if (QPushButton *tick = GetButton(0)) {
        connect(tick, &QPushButton::clicked, this, &TSatellites::Done);
        connect(tick, &QPushButton::clicked, this, &TSatellites::HideWindow);
    }
    GetContentLayout()->addLayout(m_Layout);
    m_Layout->addWidget(&m_SatelliteInfo, 0);
}

void TSatellites::Done()
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->ExSatelliteDataDisable();
}
