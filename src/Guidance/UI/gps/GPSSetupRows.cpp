#include "GPSSetupRows.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TSteeringEngageRestrictions.h"
#include "TVerdaController.h"

namespace GPSSetupRows {

QVariant Param(int id)
{
    return ConsoleParam(id);
}

void SetParam(int id, const QVariant &value)
{
    ConsoleSetParam(id, value);
}

QString TextUpToNul(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

TGPSAPI *ReceiverInterface()
{
    return ConsoleReceiver();
}

TFeatureManager *Features()
{
    return ConsoleFeatures();
}

TBaseECUDeviceLogic *SectionControlInterface()
{
    TFeatureManager *features = Features();
    return features ? features->GetDeviceLogic() : nullptr;
}

void MakeChoice(TEditProperty &row, const QString &label, const QStringList &options, const QStringList &icons)
{
    row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Options.clear();
    for (const QString &option : options)
        row.Options.append(option);
    row.OptionAvailable.clear();
    row.Minimum = 0;
    row.Maximum = qMax(0, options.size() - 1);
    row.Step = 1;
    if (!icons.isEmpty())
        SetIcons(row, icons);
}

void MakeNumber(TEditProperty &row, const QString &label, double minimum, double maximum, const QString &icon)
{
    row.Label = label;
    row.Kind = TEditItem::NumberKind;
    row.Numeric = true;
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Step = 1;
    row.Precision = 0;
    SetIcons(row, {icon});
}

void SetIcons(TEditProperty &row, const QStringList &icons)
{
    row.IllustrationKeys = icons;
    row.IllustrationPerOption = icons.size() > 1;
}

void SetValue(TEditProperty &row, double value)
{
    row.Value = value;
    row.ReferenceValue = value;
}

void Guard(TEditProperty &row)
{
    row.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengaged;
    row.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;
}

} // namespace GPSSetupRows
