#include "TAntennaSetup.h"

#include "GPSSetupRows.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TVerdaController.h"

namespace {

constexpr int ExternalParam = 13777;
constexpr int ForwardParam = 13778;
constexpr int RightParam = 13779;
constexpr int HeightParam = 13780;
constexpr int LengthUnits = 1;

void SetLength(TEditProperty &row, double minimum, double maximum, const QString &icon)
{
    row.Kind = TEditItem::NumberKind;
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Step = 0.001;
    row.UnitsType = EUnitsType(LengthUnits);
    row.SignedEntry = minimum < 0;
    GPSSetupRows::SetIcons(row, {icon});
    GPSSetupRows::SetValue(row, 1);
    GPSSetupRows::Guard(row);
}

} // namespace

TAntennaSetup::TAntennaSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

TAntennaSetup::~TAntennaSetup() = default;

void TAntennaSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Antenna Setup"));
    setProperties();
}

void TAntennaSetup::SetOffsetLabels(const QString &receiver)
{
    m_rows[ForwardRow].Label = tr("Forward Offset To %1:").arg(receiver);
    m_rows[RightRow].Label = tr("Right Offset To %1:").arg(receiver);
}

void TAntennaSetup::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    m_rows[0].Shown = false;

    TEditProperty &type = m_rows[TypeRow];
    GPSSetupRows::MakeChoice(type, tr("Antenna Type:"), {tr("Internal"), tr("External")},
               {QStringLiteral("InternalAntennaType"), QStringLiteral("ExternalAntennaType")});
    GPSSetupRows::SetValue(type, 1);
    GPSSetupRows::Guard(type);

    SetLength(m_rows[ForwardRow], -10.0, 10.0, QStringLiteral("ExternalAntennaFrontBackOffset"));
    SetLength(m_rows[RightRow], -10.0, 10.0, QStringLiteral("ExternalAntennaLeftRightOffset"));
    SetLength(m_rows[HeightRow], 0.0, 15.0, QStringLiteral("ExternalAntennaHeight"));
    m_rows[HeightRow].Label = tr("Height:");
    SetOffsetLabels(QStringLiteral("Sable"));

    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TAntennaSetup::RefreshProperties()
{
    const bool external = m_rows[TypeRow].Value == 1.0;
    for (const int row : {ForwardRow, RightRow, HeightRow})
        m_rows[std::size_t(row)].Shown = external;
    TInlineEdit::RefreshProperties();
}

void TAntennaSetup::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    SetupIfRequired();
    const QString receiver = VerdaControllerPtr
                                 ? VerdaControllerPtr->GetReceiverName(tr("GPS Receiver"), tr("GPS Receiver"))
                                 : tr("GPS Receiver");
    const double external = GPSSetupRows::Param(ExternalParam).toBool() ? 1 : 0;
    GPSSetupRows::SetValue(m_rows[TypeRow], external);
    const int params[] = {ForwardParam, RightParam, HeightParam};
    const int rows[] = {ForwardRow, RightRow, HeightRow};
    for (int i = 0; i < 3; ++i) {
        // The offsets are kept in single precision, as the receiver takes them.
        const double value = double(GPSSetupRows::Param(params[i]).toFloat());
        GPSSetupRows::SetValue(m_rows[std::size_t(rows[i])], value);
    }
    SetOffsetLabels(receiver);
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

void TAntennaSetup::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

double TAntennaSetup::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case TypeRow: GPSSetupRows::SetParam(ExternalParam, value != 0.0); break;
    case ForwardRow: GPSSetupRows::SetParam(ForwardParam, value); break;
    case RightRow: GPSSetupRows::SetParam(RightParam, value); break;
    case HeightRow: GPSSetupRows::SetParam(HeightParam, value); break;
    default: return value;
    }
    m_settingsChanged = true;
    RefreshProperties();
    return value;
}

bool TAntennaSetup::SafeToCloseWindow()
{
    if (m_settingsChanged) {
        m_settingsChanged = false;
        if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
            receiver->SetAntennaOffsets(GPSSetupRows::Param(ExternalParam).toBool(), GPSSetupRows::Param(ForwardParam).toDouble(),
                                        GPSSetupRows::Param(RightParam).toDouble(), GPSSetupRows::Param(HeightParam).toDouble());
    }
    return TInlineEdit::SafeToCloseWindow();
}
