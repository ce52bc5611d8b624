/*
 * Shows one RTK link at a time as rows of caption and value. The constructor builds the labels
 * from a table and LayOutRows stacks them by their wrapped heights. Refresh stores the receiver's
 * link status in m_LinkStatus, and ShowLink turns the entry at m_LinkIndex into text, so another
 * link can be shown without fetching again. ShowLink also decides whether the distance row is
 * hidden, which paintEvent respects when it draws the bands.
 */
#include "TRTKDiagnosticsWidget.h"

#include "ConsoleNumbers.h"
#include "DiagnosticsLabels.h"
#include "GPSSetupRows.h"
#include "TGPSAPI.h"
#include "TShadowedLabel.h"
#include "TUnits.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

const QByteArray NoStation = QByteArrayLiteral("-----");
const QString RTKDiagnosticsWidgetNoValue = QStringLiteral("-----");
// The units library's abbreviation of seconds.
const QString RTKDiagnosticsWidgetSecondsAbbreviation = QStringLiteral("s");

QString ModeName(char mode)
{
    // A letter without a name here is shown as it is, so a new mode stays visible: 'R' gives "RTCM
    // 2.x", but 'X' gives "X".
    switch (mode) {
    case 'C': return QStringLiteral("CMR");
    case 'J': return QStringLiteral("TPS");
    case 'R': return QStringLiteral("RTCM 2.x");
    case 'T': return QStringLiteral("RTCM 3.0");
    default: return QString(QLatin1Char(mode));
    }
}

} // namespace

TRTKDiagnosticsWidget::TRTKDiagnosticsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TRTKDiagnosticsWidgetClass"));
    resize(250, 210);
    struct SRow
    {
        const char *caption;
        const char *captionText;
        const char *value;
        const char *valueText;
    };
    // The order must match the row constants, because the labels made here are later found by
    // them. QT_TRANSLATE_NOOP only marks the captions for extraction; they are translated in the
    // loop below, which must use the same context name.
    static const SRow rows[RowCount] = {
        {"label_LinkNumber", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "LINK:"), "LinkNumber", "1"},
        {"label_RTKMode", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "RTK Mode:"), "RTKMode", "-"},
        {"label_StationID", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Station ID:"), "StationID", "----"},
        {"label_TimeSinceLastMsg", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Time Since Last Msg:"),
         "timeSinceLastMsg", "999 s"},
        {"label_NumMsgsReceived", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Received Msgs:"),
         "NumMsgsReceived", "0"},
        {"label_NumMsgsCorrupt", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Corrupt Msgs:"), "NumMsgsCorrupt",
         "0"},
        {"label_LinkQuality", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Link Quality:"), "LinkQuality", "0 %"},
        {"label_Distance", QT_TRANSLATE_NOOP("TRTKDiagnosticsWidgetClass", "Distance:"), "Distance", "9999 m"},
    };
    QList<TShadowedLabel *> captions;
    for (int row = 0; row < RowCount; ++row) {
        // A provisional position, row 2 at 55 for instance. The widths set below matter more,
        // since LayOutRows wraps the texts to them and then replaces the positions and heights.
        const int y = 5 + 25 * row;
        m_Captions[row] = DiagnosticsLabels::MakeLabel(this, QString::fromLatin1(rows[row].caption),
                                    QCoreApplication::translate("TRTKDiagnosticsWidgetClass", rows[row].captionText));
        m_Captions[row]->setGeometry(10, y, 155, 20);
        m_Captions[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_Values[row] = DiagnosticsLabels::MakeLabel(this, QString::fromLatin1(rows[row].value), QString::fromLatin1(rows[row].valueText));
        m_Values[row]->setGeometry(170, y, 71, 20);
        captions << m_Captions[row];
    }
    DiagnosticsLabels::ColourView(this, captions);
    m_LinkStatus.Reset();
    LayOutRows();
}

void TRTKDiagnosticsWidget::LayOutRows()
{
    // Rows follow one another with 5 pixels between them, each as tall as the taller of its two
    // labels. Starting at 5, a row 20 high puts the next at 30; if that one wraps to 40, the third
    // starts at 75. The heights come from the texts present at this moment.
    int y = m_Captions[LinkNumberRow]->y();
    for (int row = 0; row < RowCount; ++row) {
        const int height = qMax(DiagnosticsLabels::WrappedHeight(m_Captions[row]), DiagnosticsLabels::WrappedHeight(m_Values[row]));
        m_Captions[row]->setGeometry(m_Captions[row]->x(), y, m_Captions[row]->width(), height);
        m_Values[row]->setGeometry(m_Values[row]->x(), y, m_Values[row]->width(), height);
        y += height + 5;
    }
    setFixedHeight(y);
}

void TRTKDiagnosticsWidget::Refresh()
{
    // With no receiver the stored status is reset, so figures from an earlier one do not stay on
    // display.
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->GetRTKDiagnostics(m_LinkStatus);
    else
        m_LinkStatus.Reset();
    ShowLink();
}

void TRTKDiagnosticsWidget::ShowLink()
{
    // The index is used unchecked, so whoever sets it must keep it within the links array. It
    // counts from 0, while the number shown counts from 1.
    const SRTKLinkInfo &link = m_LinkStatus.links[m_LinkIndex];
    m_Values[LinkNumberRow]->setText(QString::number(m_LinkIndex + 1));
    m_Values[RTKModeRow]->setText(ModeName(link.rtkMode));
    // Only the first link shows a distance. Both labels are hidden for the others, and paintEvent
    // then leaves out that row's band.
    const bool distanceShown = m_LinkIndex == 0;
    m_Captions[DistanceRow]->setVisible(distanceShown);
    m_Values[DistanceRow]->setVisible(distanceShown);
    if (!distanceShown)
        update();

    // A station ID of five dashes marks a link without data; its figures are then replaced by
    // dashes instead of being shown as zeros.
    if (link.stationId != NoStation) {
        m_Values[StationIDRow]->setText(GPSSetupRows::TextUpToNul(link.stationId));
        m_Values[TimeSinceLastMsgRow]->setText(QString::asprintf("%d ", link.secondsSinceLastMessage)
                                               + RTKDiagnosticsWidgetSecondsAbbreviation);
        m_Values[NumMsgsReceivedRow]->setText(QString::number(link.messagesReceived));
        m_Values[NumMsgsCorruptRow]->setText(QString::number(link.messagesCorrupt));
        // Two decimals at least: 98.5 becomes "98.50 %".
        m_Values[LinkQualityRow]->setText(QString::asprintf("%4.2f ", link.linkQuality) + QLatin1Char('%'));
        // NaN and negative distances count as unknown and show dashes, whereas 0.0 is a real
        // distance and is formatted. The units setting is read on each call, so a change shows at
        // the next refresh.
        const bool known = !std::isnan(link.distance) && link.distance >= 0.0;
        const bool metric = GPSSetupRows::Param(MetricUnitsParam).toBool();
        m_Values[DistanceRow]->setText(
            known ? TUnits::GetDistanceStringAdaptive(metric, float(link.distance), false, false) : RTKDiagnosticsWidgetNoValue);
        m_NoData = false;
    } else {
        for (const int row : {StationIDRow, TimeSinceLastMsgRow, NumMsgsReceivedRow, NumMsgsCorruptRow,
                              LinkQualityRow, DistanceRow})
            m_Values[row]->setText(RTKDiagnosticsWidgetNoValue);
        m_NoData = true;
    }
    // The receiver is asked again whenever the link gains or loses its data.
    if (m_NoData != m_PreviousNoData) {
        if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
            receiver->RequestRTKDiagnostics();
        // Remembered so that later refreshes in the same state send no further request. The flag
        // describes the shown link, so scrolling from a link with data to one without also counts
        // as a change.
        m_PreviousNoData = m_NoData;
    }
}

void TRTKDiagnosticsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface()) {
        // Refresh follows at once so that the view opens with the status the receiver already
        // holds, without waiting for the timer.
        receiver->RequestRTKDiagnostics();
        Refresh();
    }
}

void TRTKDiagnosticsWidget::Done()
{
    // The tick button calls this whichever view the pop-up holds, so the receiver is notified only
    // if the RTK view is the one on screen.
    if (!isVisible())
        return;
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->LinkNotifyA();
}

void TRTKDiagnosticsWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    DiagnosticsLabels::PrepareBands(painter);
    for (const int row : {RTKModeRow, TimeSinceLastMsgRow, NumMsgsCorruptRow, DistanceRow}) {
        const TShadowedLabel *caption = m_Captions[row];
        if (caption->isHidden())
            continue;
        // The corners are inclusive and bottom() is y + height - 1. A row at 30 that is 20 high is
        // banded from 30 to 53, which leaves one clear pixel before the next row at 55.
        painter.drawRect(QRect(QPoint(7, caption->y()), QPoint(width() - 6, caption->geometry().bottom() + 4)));
    }
}
