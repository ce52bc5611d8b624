#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TSteeringAPI.h"
#include "TSystemRoot.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID KeepAliveEnabledParam = EParamID(12576);
constexpr EParamID KeepAliveMinutesParam = EParamID(12577);


constexpr int TarkelECU = 0;

constexpr int ReceiverFirmwareKind = 0;
constexpr int ECUFirmwareKind = 1;
constexpr int ReceiverBootloaderKind = 2;

// The control-file name pattern of a device's firmware loader package; empty for a
// device that has none of that kind.
QString FirmwarePackagePattern(int type, int kind)
{
    if (kind == ECUFirmwareKind)
        return type == TarkelECU ? QStringLiteral("tarkel-fw-loader-*.control") : QString();
    if (kind != ReceiverFirmwareKind && kind != ReceiverBootloaderKind)
        return QString();
    switch (type) {
    case Sable3Receiver:
        return QStringLiteral("sable3-fw-loader-*.control");
    case Sable4Receiver:
        return QStringLiteral("sable4-fw-loader-*.control");
    case QuillonReceiver:
        return QStringLiteral("quillon-fw-loader-*.control");
    default:
        return QString();
    }
}

// The version a control file states on its first complete line with the key:
// "<key> <version>)".
QString VersionFromControlFile(const QString &path, const QString &key, const QString &fallback)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fallback;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const int keyAt = line.indexOf(key);
        if (keyAt < 0)
            continue;
        const int start = line.indexOf(QLatin1Char(':'), keyAt) + 1;
        const int end = line.indexOf(QLatin1Char(')'), start);
        if (end > start)
            return line.mid(start, end - start).trimmed();
    }
    return fallback;
}

// The text before its first blank, unless the blank leads.
QString FirstWord(const QString &text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank > 0 ? text.left(blank) : text;
}

int CharacterSum(const QByteArray &bytes, int length)
{
    int sum = 0;
    for (int i = 0; i < length; ++i)
        sum += i < bytes.size() ? int(static_cast<signed char>(bytes.at(i))) : 0;
    return sum;
}

} // namespace

bool TVerdaController::IsIntegratedSteeringReceiver(bool checkReady) const
{
    const int type = ConsoleParam(ReceiverTypeParam).toInt();
    if (type != Sable3Receiver && type != Sable4Receiver)
        return false;
    return !checkReady || (m_steeringAPI && m_steeringAPI->IsReceiverReady());
}

bool TVerdaController::IsQuillonReceiverReady() const
{
    return ConsoleParam(ReceiverTypeParam).toInt() == QuillonReceiver && (!m_gpsAPI || m_gpsAPI->IsReady());
}

QString TVerdaController::GetReceiverName(const QString &otherReceiverName, const QString &defaultName) const
{
    return GetReceiverName(ConsoleParam(ReceiverTypeParam).toInt(), otherReceiverName, defaultName);
}

QString TVerdaController::GetReceiverName(int type, const QString &otherReceiverName, const QString &defaultName) const
{
    const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr;
    switch (type) {
    case Sable3Receiver:
        return QStringLiteral("Sable-3");
    case OtherMakersReceiver:
        return otherReceiverName.isEmpty() ? tr("Other") : otherReceiverName;
    case QuillonReceiver:
        if (brand)
            return brand->GetQuillonName();
        break;
    case Sable4Receiver:
        if (brand)
            return brand->GetSable4Name();
        break;
    case RX9Receiver:
        return QStringLiteral("RX-9");
    default:
        break;
    }
    return defaultName.isEmpty() ? tr("N/A") : defaultName;
}

QString TVerdaController::FirmwarePackageFolder()
{
    return TSystemRoot::Resolve(QStringLiteral("/usr/lib/ipkg/info"));
}

QString TVerdaController::GetInstalledFirmwareVersion(int deviceType, int versionKind) const
{
    const QString pattern = FirmwarePackagePattern(deviceType, versionKind);
    if (pattern.isEmpty())
        return QString();
    const QDir folder(FirmwarePackageFolder());
    const QStringList entries =
        folder.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::Reversed);
    if (entries.isEmpty())
        return QString();
    const QString &name = entries.first();
    const int dash = name.lastIndexOf(QLatin1Char('-'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString version = dot > dash ? name.mid(dash + 1, dot - dash - 1) : QString();
    if (versionKind == ECUFirmwareKind)
        return version;
    const QString key =
        versionKind == ReceiverBootloaderKind ? QStringLiteral("bootloader version:") : QStringLiteral("firmware version:");
    return VersionFromControlFile(folder.filePath(name), key, version);
}

bool TVerdaController::HasInstalledFirmware(int deviceType, int versionKind) const
{
    return !GetInstalledFirmwareVersion(deviceType, versionKind).isEmpty();
}

int TVerdaController::CompareVersionSums(const QString &a, const QString &b)
{
    const QByteArray first = a.toLatin1();
    const QByteArray second = b.toLatin1();
    const int length = std::max(first.size(), second.size());
    if (length == 0)
        return -1;
    const int sumA = CharacterSum(first, length);
    const int sumB = CharacterSum(second, length);
    if (sumA < sumB)
        return 1;
    return sumA == sumB ? -1 : 0;
}

bool TVerdaController::IsReceiverBootloaderOutdated() const
{
    const QString installed = GetInstalledFirmwareVersion(ConsoleParam(ReceiverTypeParam).toInt(), ReceiverBootloaderKind);
    const QString reported = m_gpsAPI ? m_gpsAPI->GetFirmwareVersionNumber() : QStringLiteral("0.00");
    return CompareVersionSums(FirstWord(reported), FirstWord(installed)) > 0;
}

void TVerdaController::SetReceiverBaudRate(int baud)
{
    ConsoleSetParam(ReceiverBaudParam, baud);
}

void TVerdaController::ApplyGPSInputKeepAliveTime()
{
    if (!m_gpsAPI || ConsoleParam(ReceiverTypeParam).toInt() != Sable4Receiver)
        return;
    const int seconds = ConsoleParam(KeepAliveEnabledParam).toBool() ? ConsoleParam(KeepAliveMinutesParam).toInt() * 60 : -1;
    m_gpsAPI->SetTimeLimit(seconds);
}

void TVerdaController::EmitGPSReceiverFirmwareVersionChanged(const QString &version)
{
    if (VerdaControllerPtr)
        emit VerdaControllerPtr->GPSReceiverFirmwareVersionChanged(version);
}

void TVerdaController::EmitGPSReceiverAlphaFirmwareVersion()
{
    if (VerdaControllerPtr)
        emit VerdaControllerPtr->GPSReceiverAlphaFirmwareVersion();
}
