#ifndef TWIRELESSNETWORKTOOLS_H
#define TWIRELESSNETWORKTOOLS_H

#include <QObject>
#include <QString>

class TBrandSpecifics;

// What the wireless classes know of the adaptor: whether it is there and has an address,
// its driver family, how to bring it up; the five networks used last; the daemons'
// running check; the key rules and the hot spot's default credentials.
class TWirelessNetworkTools : public QObject
{
    Q_OBJECT

public:
    TWirelessNetworkTools(TBrandSpecifics *brand, const QString &interfaceName);

    virtual void Start();
    virtual void Stop();
    virtual QString GetInterfaceName() const;
    virtual bool IsAdaptorPresent() const;
    virtual bool HasNetworkAddress() const;
    // 1 an Atheros driver, 2 a Realtek one, 0 neither.
    virtual int GetDriverType() const;
    // 1 without an adaptor; else brings the interface up and answers 0 whatever came of it.
    virtual int BringInterfaceUp();
    virtual QString GetLastNetworkName() const;
    virtual QString GetSavedNetworkKey(const QString &name) const;
    virtual int GetSavedNetworkEncryption(const QString &name) const;
    virtual QString GetLogFileName() const;
    virtual QString GetLogFileBaseName() const;
    virtual QString GetLogFileExtension() const;
    virtual QString GetLogFilePath() const;

    // Puts the network first in the remembered list, which holds each name once and
    // drops the oldest when a sixth arrives.
    void RememberNetwork(const QString &name, const QString &key, int encryption);

    static QString ToHexString(const QString &text);
    // The process id in pidFile when that process runs and its command line, arguments
    // joined without separators, contains text; else empty.
    QString FindProcessId(const QString &pidFile, const QString &text) const;

    static bool IsValidWPAPassphrase(const QString &key);
    static bool IsValidWEPAsciiKey(const QString &key);
    static bool IsHexString(const QString &text);
    static bool IsValidWEPHexKey(const QString &key);

    // The console's identity: the brand's serial-number header and the MAC address of
    // "eth0" (twelve zeros without it).
    QString GetDeviceId() const;
    QString GetDefaultWEPKey() const;
    QString GetDefaultWPAPassphrase() const;

    // The parameters of remembered entry i (0 the most recent), of the WEP key's salt and
    // of the default WPA pass phrase itself.
    static constexpr int RememberedNetworks = 5;
    static constexpr int FirstNameParam = 14395;
    static constexpr int FirstKeyParam = 14400;
    static constexpr int FirstEncryptionParam = 14405;
    static constexpr int WEPKeySaltParam = 14443;
    static constexpr int WPAPassphraseParam = 14444;
    static constexpr int DefaultPassphraseLength = 20;

private:
    QString DefaultCredential(int saltParam, int length) const;

    const QString m_interfaceName;
    TBrandSpecifics *const m_brand;
};

#endif
