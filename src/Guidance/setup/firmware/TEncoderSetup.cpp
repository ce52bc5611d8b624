#include "TEncoderSetup.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TShadowedLabel.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "UIColors.h"

#include <QFont>
#include <QHideEvent>
#include <QShowEvent>

namespace {

constexpr int DriveUnitCountParam = 6569;
constexpr int FanConnectionParam = 12072;
constexpr int FanEnableParam = 9448;
constexpr int PumpConnectionParam = 12084;
constexpr int PumpEnableParam = 9476;
constexpr int AuxiliaryConnectionParam = 9512;
constexpr int AuxiliaryEnableParam = 9508;
constexpr int WheelSensorConnectionParam = 6576;

constexpr int DrivesPerUnit = 4;
constexpr int SourceColumn = 0;
constexpr int EncoderControl = 90;

} // namespace

TEncoderSetup::TEncoderSetup(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineTableEdit(parent, false, false, 27)
    , m_userLevels(userLevels)
{
}

void TEncoderSetup::Setup()
{
    if (!m_hint) {
        m_hint = new TShadowedLabel(this);
        QFont font(QString::fromLatin1(CONDENSED_FONT));
        font.setPixelSize(14);
        font.setWeight(75);
        m_hint->setFont(font);
        m_hint->setAlignment(Qt::AlignLeft);
        m_hint->setWordWrap(true);
        m_hint->setFixedWidth(width() / 2);
        m_hint->SetTextColor(hintTextColor);
        m_hint->hide();
    }
    ReadConfiguration();
    TInlineTableEdit::Setup();
    SetShowVerticalHeaderItem(false);
}

void TEncoderSetup::setProperties()
{
    TEditProperty &source = m_columns[SourceColumn];
    source.Label = tr("Source");
    source.Shown = true;
    source.Numeric = false;
    source.ReadOnly = true;
    source.Minimum = 0;
    source.Maximum = m_encoders.size();
    source.Value = 0;
    source.Step = 1;
    TEditProperty &connection = m_columns[ConnectionColumn];
    connection.Label = tr("ECU Connection");
    connection.Shown = true;
    connection.Numeric = false;
    connection.Kind = TEditItem::ChoiceKind;
    connection.Minimum = 0;
    connection.Maximum = m_driveOptions.size() - 1;
    connection.Texts.clear();
    connection.Options.clear();
    for (const QString &option : qAsConst(m_driveOptions)) {
        connection.Texts.append(option);
        connection.Options.append(option);
    }
    SetTableColumns(m_columns.data(), int(m_columns.size()));
    TInlineTableEdit::setProperties();
}

void TEncoderSetup::ReadConfiguration()
{
    m_encoders.clear();
    const int fans = ConsoleParam(FanCountParam).toInt();
    const int pumps = ConsoleParam(PumpCountParam).toInt();
    for (int fan = 0; fan < fans; ++fan)
        m_encoders.append({tr("Fan %1").arg(fan + 1), FanConnectionParam + fan, FanEnableParam + fan, NoDrive});
    for (int pump = 0; pump < pumps; ++pump)
        m_encoders.append({tr("Pump %1").arg(pump + 1), PumpConnectionParam + pump, PumpEnableParam + pump, NoDrive});
    m_encoders.append({tr("Auxiliary RPM"), AuxiliaryConnectionParam, AuxiliaryEnableParam, NoDrive});
    m_encoders.append({tr("Wheel sensor"), WheelSensorConnectionParam, -1, NoDrive});
    for (SEncoder &encoder : m_encoders) {
        const QVariant stored = ConsoleParam(encoder.connectionParam);
        encoder.connection = stored.isValid() ? stored.toInt() : NoDrive;
    }
    m_driveOptions.clear();
    const int units = ConsoleParam(DriveUnitCountParam).toInt();
    for (int drive = 1; drive <= DrivesPerUnit * units; ++drive)
        m_driveOptions << tr("Drive %1(7)").arg(drive);
    m_driveOptions << tr("None");
}

QString TEncoderSetup::ConnectionText(int connection) const
{
    return connection == NoDrive ? tr("None") : tr("Drive %1(7)").arg(connection + 1);
}

void TEncoderSetup::FillTable()
{
    SetTableSize(m_encoders.size(), 2);
    SetTableColumnEnabled(SourceColumn, false);
    m_columns[SourceColumn].Enabled = false;
    const bool editable = m_userLevels && m_userLevels->IsControlAccessible(EControl(EncoderControl));
    SetTableColumnEnabled(ConnectionColumn, editable);
    m_columns[ConnectionColumn].Enabled = editable;
    for (int row = 0; row < m_encoders.size(); ++row) {
        SetTableStringValue(row, SourceColumn, m_encoders[row].label);
        SetTableStringValue(row, ConnectionColumn, ConnectionText(m_encoders[row].connection));
    }
}

void TEncoderSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(tr("Encoder Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    ReadConfiguration();
    // The counts and the drive options may have changed since the columns were made.
    setProperties();
    FillTable();
    TInlineTableEdit::showEvent(event);
}

void TEncoderSetup::hideEvent(QHideEvent *event)
{
    if (m_hint)
        m_hint->hide();
    TInlineTableEdit::hideEvent(event);
}

QString TEncoderSetup::Store(const SEncoder &encoder) const
{
    GPSSetupRows::SetParam(encoder.connectionParam, encoder.connection);
    if (encoder.enableParam < 0)
        return QString();
    const bool enabled = encoder.connection != NoDrive;
    GPSSetupRows::SetParam(encoder.enableParam, enabled);
    return tr("%1 will be %2").arg(encoder.label, enabled ? tr("Enabled") : tr("Disabled"));
}

void TEncoderSetup::OnNewTableValue(int row, int column, double value)
{
    if (column != ConnectionColumn || row < 0 || row >= m_encoders.size())
        return;
    // The drive is the option's place, the last option none: a translation of the texts
    // cannot change what is stored.
    const int option = int(value);
    if (option < 0 || option >= m_driveOptions.size())
        return;
    const int drive = option == m_driveOptions.size() - 1 ? NoDrive : option;
    QString otherNote;
    if (drive != NoDrive) {
        for (int other = 0; other < m_encoders.size(); ++other) {
            if (other == row || m_encoders[other].connection != drive)
                continue;
            m_encoders[other].connection = NoDrive;
            SetTableStringValue(other, ConnectionColumn, ConnectionText(NoDrive));
            otherNote = Store(m_encoders[other]);
        }
    }
    m_encoders[row].connection = drive;
    SetTableStringValue(row, ConnectionColumn, ConnectionText(drive));
    const QString note = Store(m_encoders[row]);
    QString message = otherNote.isEmpty() ? note : note.isEmpty() ? otherNote : otherNote + QStringLiteral("; ") + note;
    if (!note.isEmpty())
        message += QLatin1Char('.');
    if (m_hint) {
        const QRect area = GetTable()->geometry();
        m_hint->move(area.left() + 25, area.height() + 50);
        m_hint->setText(message);
        m_hint->adjustSize();
        m_hint->show();
    }
}

QString TEncoderSetup::GetHint() const
{
    return m_hint ? m_hint->text() : QString();
}

bool TEncoderSetup::IsHintShown() const
{
    return m_hint && !m_hint->isHidden();
}
