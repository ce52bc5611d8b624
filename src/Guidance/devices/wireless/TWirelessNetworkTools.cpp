/*
 * Answers questions about one network interface and keeps the remembered networks and the hot
 * spot's default credentials. Adaptor state is asked of the system at each call and not cached, so
 * a removed adaptor shows at the next question. Networks and credentials live in the console's
 * parameters, read through ConsoleParam; without that store, reads come back empty and a
 * credential is drawn anew at each call. Paths under /sys and /proc and the pid file go through
 * TSystemRoot::Resolve first.
 */
#include "TWirelessNetworkTools.h"

#include "ConsoleParams.h"

#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TProcessLauncher.h"
#include "TSystemRoot.h"
#include "WirelessNetworkTypes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRandomGenerator>

const QString LOG_FILE_NAME = QStringLiteral("wpa_supplicant");
const QString LOG_FILE_EXTENSION = QStringLiteral(".log");
// Joined from the two constants above, which must stay in front of it because initialisation
// within a source file follows the order of definition. All three are visible to other files only
// through the extern declarations in WirelessNetworkTypes.h; without that include a
// namespace-level const would be local to this file.
const QString LOG_FILE_PATH = QStringLiteral("/tmp/") + LOG_FILE_NAME + LOG_FILE_EXTENSION;

namespace {

// One slot of the remembered list; a default-constructed one stands for an empty slot.
struct SRemembered
{
    QString name;
    QString key;
    int encryption = WirelessOpen;
};

} // namespace

// QObject gets no parent, so the creator owns the object. The brand is not owned and may be null,
// in which case GetDeviceId leaves out the header.
TWirelessNetworkTools::TWirelessNetworkTools(TBrandSpecifics *brand, const QString &interfaceName)
    : m_interfaceName(interfaceName)
    , m_brand(brand)
{
}

void TWirelessNetworkTools::Start()
{
}

void TWirelessNetworkTools::Stop()
{
}

QString TWirelessNetworkTools::GetInterfaceName() const
{
    return m_interfaceName;
}

bool TWirelessNetworkTools::IsAdaptorPresent() const
{
    return QNetworkInterface::interfaceFromName(m_interfaceName).isValid();
}

// Any address entry counts, IPv4 or IPv6.
bool TWirelessNetworkTools::HasNetworkAddress() const
{
    const QNetworkInterface adaptor = QNetworkInterface::interfaceFromName(m_interfaceName);
    return adaptor.isValid() && !adaptor.addressEntries().isEmpty();
}

// Goes by the names of the entries alone and opens none. The first entry containing either text
// decides, so "ath9k" gives 1; a missing directory lists nothing and gives 0.
int TWirelessNetworkTools::GetDriverType() const
{
    // The console has one adaptor, so its driver is looked up under this name alone.
    const QDir drivers(TSystemRoot::Resolve(QStringLiteral("/sys/class/net/wlan0/device/driver/module/drivers/")));
    const QStringList entries =
        drivers.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.contains(QLatin1String("ath")))
            return 1;
        if (entry.contains(QLatin1String("rtl")))
            return 2;
    }
    return 0;
}

int TWirelessNetworkTools::BringInterfaceUp()
{
    if (!IsAdaptorPresent())
        return WirelessNoAdaptor;
    constexpr int IfconfigTimeoutMs = 30000;
    TProcessLauncher::Run(QStringLiteral("ifconfig"), {m_interfaceName, QStringLiteral("up")}, IfconfigTimeoutMs);
    return WirelessSuccess;
}

// Slot 0 holds the network used last. Without an adaptor the answer is empty although the
// parameter is still stored.
QString TWirelessNetworkTools::GetLastNetworkName() const
{
    return IsAdaptorPresent() ? ConsoleParam(FirstNameParam).toString() : QString();
}

QString TWirelessNetworkTools::GetSavedNetworkKey(const QString &name) const
{
    for (int i = 0; i < RememberedNetworks; ++i) {
        if (ConsoleParam(FirstNameParam + i).toString() == name)
            return ConsoleParam(FirstKeyParam + i).toString();
    }
    return QString();
}

// WirelessOpen is the answer both for an unknown name and for a remembered open network, so it
// does not tell whether the name is remembered.
int TWirelessNetworkTools::GetSavedNetworkEncryption(const QString &name) const
{
    for (int i = 0; i < RememberedNetworks; ++i) {
        if (ConsoleParam(FirstNameParam + i).toString() == name)
            return ConsoleParam(FirstEncryptionParam + i).toInt();
    }
    return WirelessOpen;
}

QString TWirelessNetworkTools::GetLogFileName() const
{
    return LOG_FILE_NAME + LOG_FILE_EXTENSION;
}

QString TWirelessNetworkTools::GetLogFileBaseName() const
{
    return LOG_FILE_NAME;
}

QString TWirelessNetworkTools::GetLogFileExtension() const
{
    return LOG_FILE_EXTENSION;
}

QString TWirelessNetworkTools::GetLogFilePath() const
{
    return LOG_FILE_PATH;
}

// Builds the new list in memory before writing any parameter, since entries move down and writing
// in place would overwrite ones still to be read. With A, B, C, D, E stored, remembering C gives
// C, A, B, D, E; remembering F gives F, A, B, C, D and drops E.
void TWirelessNetworkTools::RememberNetwork(const QString &name, const QString &key, int encryption)
{
    QList<SRemembered> list {{name, key, encryption}};
    for (int i = 0; i < RememberedNetworks && list.size() < RememberedNetworks; ++i) {
        const QString stored = ConsoleParam(FirstNameParam + i).toString();
        if (stored != name)
            list.append(
                SRemembered {stored, ConsoleParam(FirstKeyParam + i).toString(), ConsoleParam(FirstEncryptionParam + i).toInt()});
    }
    // The list is short here only when the name filled more than one slot, as an empty name does
    // while several slots are empty.
    while (list.size() < RememberedNetworks)
        list.append(SRemembered());
    // Entry i spans three parameter ranges: entry 2 is 14397, 14402 and 14407. The ranges are five
    // wide and adjoin, so a larger RememberedNetworks would make names run into keys.
    for (int i = 0; i < RememberedNetworks; ++i) {
        ConsoleSetParam(FirstNameParam + i, list.at(i).name);
        ConsoleSetParam(FirstKeyParam + i, list.at(i).key);
        ConsoleSetParam(FirstEncryptionParam + i, list.at(i).encryption);
    }
}

// Two digits for each Latin-1 byte: "Ab" becomes "4162".
QString TWirelessNetworkTools::ToHexString(const QString &text)
{
    return QString::fromLatin1(text.toLatin1().toHex());
}

// A pid file can outlive its daemon and the number can pass to another process, so the id counts
// only once the command line of the process confirms it.
QString TWirelessNetworkTools::FindProcessId(const QString &pidFile, const QString &text) const
{
    QFile pids(TSystemRoot::Resolve(pidFile));
    if (!pids.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString id = QString::fromLatin1(pids.readLine()).trimmed();
    // Anything but a number would name another file under /proc.
    bool isNumber = false;
    id.toUInt(&isNumber);
    if (!isNumber)
        return QString();
    QFile commandLine(TSystemRoot::Resolve(QStringLiteral("/proc/") + id + QStringLiteral("/cmdline")));
    if (!commandLine.open(QIODevice::ReadOnly))
        return QString();
    // The kernel separates arguments with NUL bytes. Dropping them turns "prog", "-i", "x" into
    // "prog-ix", so the text to find must be written without spaces between arguments.
    const QByteArray joined = commandLine.readAll().replace('\0', QByteArray());
    return QString::fromLocal8Bit(joined).contains(text) ? id : QString();
}

// The length range WPA sets for a pass phrase; a raw key of 64 hex digits is refused.
bool TWirelessNetworkTools::IsValidWPAPassphrase(const QString &key)
{
    return key.size() >= 8 && key.size() <= 63;
}

// Five or thirteen characters make a 40-bit or 104-bit key; the hex form in IsValidWEPHexKey takes
// two digits for each of those bytes.
bool TWirelessNetworkTools::IsValidWEPAsciiKey(const QString &key)
{
    return key.size() == 5 || key.size() == 13;
}

bool TWirelessNetworkTools::IsHexString(const QString &text)
{
    // Listed explicitly because QChar::isDigit would also accept the digits of other scripts.
    static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!digits.contains(c))
            return false;
    }
    return true;
}

bool TWirelessNetworkTools::IsValidWEPHexKey(const QString &key)
{
    return (key.size() == 10 || key.size() == 26) && IsHexString(key);
}

QString TWirelessNetworkTools::GetDeviceId() const
{
    const QString header = m_brand ? m_brand->GetSerialNumberHeader() : QString();
    const QNetworkInterface wired = QNetworkInterface::interfaceFromName(QStringLiteral("eth0"));
    if (!wired.isValid())
        return header + QStringLiteral("000000000000");
    // Without its colons the address has twelve digits, the same length as the zeros used when the
    // port is missing.
    return header + wired.hardwareAddress().split(QLatin1Char(':')).join(QString());
}

namespace {

QString RandomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    // sizeof counts the terminating NUL, so one is taken off: 62 characters, and bounded() yields
    // indexes 0 to 61.
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return text;
}

} // namespace

// The defaults derive from the identity and a salt of this console's own, drawn once:
// a salt built into the program would let anyone who reads the serial label and the MAC
// address work out every console's hot-spot key.
QString TWirelessNetworkTools::DefaultCredential(int saltParam, int length) const
{
    constexpr int SaltLength = 9;
    QString salt = ConsoleParam(saltParam).toString();
    // Any length but nine, including the empty value of a first run, means there is no usable salt
    // yet. The new one must be stored, or the next call would derive a different credential.
    if (salt.size() != SaltLength) {
        salt = RandomText(SaltLength);
        if (ConfigManager)
            ConfigManager->SetParam(EParamID(saltParam), salt, false);
    }
    const QByteArray digest =
        QCryptographicHash::hash(GetDeviceId().toLatin1() + salt.toLatin1(), QCryptographicHash::Md5);
    // An MD5 digest gives 32 hex digits, the most length can ask for.
    return QString::fromLatin1(digest.toHex().left(length));
}

QString TWirelessNetworkTools::GetDefaultWEPKey() const
{
    // Ten hex digits form a 40-bit key that IsValidWEPHexKey accepts.
    return DefaultCredential(WEPKeySaltParam, 10);
}

// A WPA pass phrase is the network's only secret, so it is drawn at random once per
// console (about 119 bits) and kept as it is, rather than cut from a digest of what the
// serial label shows. A value shorter than that, a salt of an earlier version, is drawn
// anew.
QString TWirelessNetworkTools::GetDefaultWPAPassphrase() const
{
    QString passphrase = ConsoleParam(WPAPassphraseParam).toString();
    // Stored values of 20 to 63 characters are kept; shorter or longer ones are replaced.
    if (passphrase.size() < DefaultPassphraseLength || !IsValidWPAPassphrase(passphrase)) {
        passphrase = RandomText(DefaultPassphraseLength);
        if (ConfigManager)
            ConfigManager->SetParam(EParamID(WPAPassphraseParam), passphrase, false);
    }
    return passphrase;
}
