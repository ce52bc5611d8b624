#include "TSatelliteInfoWidget.h"

#include "GPSSetupRows.h"
#include "SSatelliteTable.h"
#include "ScreenGlobals.h"
#include "TGPSAPI.h"
#include "TSatelliteInfoProxy.h"
#include "TTableWidget.h"

#include <QResizeEvent>

namespace {

constexpr int SatelliteInfoWidgetTableStyle = 27;
constexpr int WideTableWidth = 500;
constexpr int NarrowTableWidth = 360;
constexpr int MaximumTableHeight = 310;
constexpr int FixedColumns = 2;

} // namespace

TSatelliteInfoWidget::TSatelliteInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    setPalette(colours);

    const QStringList titles = {tr("Sat #"), tr("SNR"), tr("Elevation"), tr("Azimuth")};
    const double maxima[] = {100000.0, 100000.0, 2147483648.0, 360.0};
    TEditItem first;
    first.Title = titles.first();
    first.Minimum = 0;
    first.Maximum = maxima[0];
    m_Table = new TTableWidget(RowCount, ColumnCount, first, this, SatelliteInfoWidgetTableStyle);
    m_Table->SetTableSize(RowCount, ColumnCount, false, 1);
    m_Table->setHorizontalHeaderLabels(titles);
    m_Table->SetCornerButtonLabel(tr("Channel"));
    m_Table->setFixedWidth(SCREEN_WIDTH > 1023 ? WideTableWidth : NarrowTableWidth);
    m_Table->SetMaximumTableHeight(MaximumTableHeight, true);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column)
            m_Table->SetItemEnabled(row, column, false);
    }
    m_Table->SetColumnResizingBehaviour(FixedColumns);
    Refresh();
}

void TSatelliteInfoWidget::Refresh()
{
    const SSatelliteTable table = TSatelliteInfoProxy().GetSatelliteTable();
    // The counts are the receiver's: together they may be more than the table holds.
    const qint64 inView = qint64(qMax(0, table.GPSCount)) + qMax(0, table.GlonassCount);
    const int shown = int(qMin<qint64>(inView, SSatelliteTable::MaxEntries));
    for (int row = 0; row < RowCount; ++row) {
        const SSatelliteEntry entry = row < shown ? table.Entries[std::size_t(row)] : SSatelliteEntry();
        const qint32 values[] = {entry.PRN, entry.SNR, entry.Elevation, entry.Azimuth};
        for (int column = 0; column < ColumnCount; ++column)
            m_Table->SetTableStringValue(row, column, QString::number(values[column]));
    }
}

void TSatelliteInfoWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (receiver && receiver->SupportsSatelliteData()) {
        receiver->ExSatelliteDataEnable();
        emit ExSatelliteDataSupported(true);
    } else {
        emit ExSatelliteDataSupported(false);
    }
    m_Table->resizeColumnsToContents();
}

void TSatelliteInfoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_Table->setFixedSize(event->size());
}
