#ifndef CONSOLESYSTEMSERVICE_H
#define CONSOLESYSTEMSERVICE_H

#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QThread>
#include <QVariant>

#include <memory>

// The console's system service "com.belvor.system" on a test's bus, as far as the
// console's own software serves it to the program: digital output 1 ("disable") and
// digital input 1 ("is_on" and the signal "changed"). It answers from a thread of its
// own, so that the test may block while a program waits for it.
class ConsoleSystemService
{
public:
    explicit ConsoleSystemService(const QString &busAddress);
    ~ConsoleSystemService();
    ConsoleSystemService(const ConsoleSystemService &) = delete;
    ConsoleSystemService &operator=(const ConsoleSystemService &) = delete;

    // The service is on the bus under its name.
    bool IsValid() const { return m_Valid; }

    // What "is_on" answers from now on; an invalid value makes it answer with an error.
    void SetInputAnswer(const QVariant &answer, int channel = 1);
    // A silent channel takes its calls and never answers them.
    void SetSilent(int channel, bool silent);
    // Sends "changed" of the input with the value, marshalled as its type.
    void SendChanged(const QVariant &value, int channel = 1);

    int DisableCalls(int channel = 1) const;
    int IsOnCalls(int channel = 1) const;

    // Frequency output 0: the values of every "set" call so far, in order. While held,
    // the calls get no reply until the hold is released.
    QList<uint> FrequencyValues() const;
    void HoldFrequencyReplies(bool hold);

    // The measuring and display objects under "/com/belvor/system/device", named by the
    // rest of their path ("io/input/temperature/3", "io/input/voltage/0",
    // "io/input/ambientlight/0", "display/backlight", "display/backlight/power"); an
    // object not named here is not served.
    // What get_value (get_brightness of the backlight, is_suspended of its power) answers;
    // an invalid value makes it answer with an error. The backlight keeps the level of
    // each accepted set_brightness, its power whether suspend or resume came last.
    void SetDeviceValue(const QString &object, const QVariant &answer);
    QVariant DeviceValue(const QString &object) const;
    // While failing, set_brightness is answered with an error and changes nothing.
    void SetBacklightFailing(bool failing);
    // The calls each object took so far, in order: the member and its arguments.
    QList<QPair<QString, QVariantList>> DeviceCalls(const QString &object) const;
    // A signal of the object with the given arguments, sent as the service.
    void SendDeviceSignal(const QString &object, const QString &member, const QVariantList &arguments);
    // Returns once the bus daemon has routed every signal sent so far, so that a listener
    // that connects afterwards cannot receive one of them.
    bool WaitUntilSignalsRouted();

    // A connection follows the owner of the service's name only while something of it
    // listens to the service, and asks the bus for the owner again each time listening
    // starts. Under load, a name change of the test before can still wait in its queue
    // then and be read after the answer: it is left with a former owner for good and
    // passes over every signal of the service that followed. Listening on the connection
    // from its start keeps it following every change in turn.
    static void KeepOwnerFollowedOn(const QDBusConnection &connection);

private:
    class IoObject;

    QString m_ConnectionName;
    QDBusConnection m_Connection;
    QThread m_Thread;
    std::unique_ptr<IoObject> m_Io;
    bool m_Valid = false;
};

#endif
