#include "TNitrovaManager.h"

#include "Binary_message.h"
#include "Known_names.h"

const quint64 TNitrovaManager::NitrovaISOName = Binary_message::get_uint64_be(Known_names::get_nitrova_ecu(0), 0);
const quint64 TNitrovaManager::NitrovaISONameMask = Q_UINT64_C(0x0000E0FF00FFFEF0);

TNitrovaManager::TNitrovaManager(QObject *parent)
{
    setParent(parent);
}

int TNitrovaManager::GetSensorKind() const
{
    return 0;
}

QString TNitrovaManager::GetName() const
{
    return QStringLiteral("Nitrova");
}

// No sensor ECU is tracked on the task controller yet, so the table is empty.
bool TNitrovaManager::IsOnline() const
{
    return false;
}

int TNitrovaManager::GetValueCount() const
{
    return 0;
}

QString TNitrovaManager::GetValueNames(int) const
{
    return QString();
}

float TNitrovaManager::GetValue(int) const
{
    return 0.0f;
}

quint8 TNitrovaManager::GetValueUnitCode(int) const
{
    return 0;
}

void TNitrovaManager::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}
