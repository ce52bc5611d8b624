/*
 * Answers D-Bus calls under one root path on a test's bus from a separate thread, and lets the
 * test script the answers and read back which calls came in. The constructor connects, moves the
 * object that handles messages to that thread, registers it for the root's whole subtree and
 * claims the service name last. An incoming call is picked apart by path, interface and member in
 * handleMessage, which counts or records it and then replies, holds the reply back or stays
 * silent. The test's thread and the service's thread share that object's state under one mutex,
 * the call counters being atomic instead.
 */
#include "ConsoleSystemService.h"

#include <QAtomicInt>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace {

const QString Service = QStringLiteral("com.belvor.system");
const QString Root = QStringLiteral("/com/belvor/system");
// The trailing slash matters here and in the other prefixes: what is left of a path after it is
// just the channel number or the object's name.
const QString OutputPrefix = QStringLiteral("/com/belvor/system/device/io/output/digital/");
const QString InputPrefix = QStringLiteral("/com/belvor/system/device/io/input/digital/");
// Sizes the arrays that the channel number indexes directly. Channels 1 to 3 are served and
// element 0 stays unused.
constexpr int Channels = 4;

// The digital channel an object path names, -1 for none of the served ones.
int ChannelOf(const QString &path, const QString &prefix)
{
    if (!path.startsWith(prefix))
        return -1;
    bool number = false;
    // Text that is empty or no number leaves the flag false. So "1" after the prefix gives 1,
    // while "0", "4" and "x" all give -1.
    const int channel = path.mid(prefix.size()).toInt(&number);
    return number && channel >= 1 && channel < Channels ? channel : -1;
}
const QString OutputInterface = QStringLiteral("com.belvor.system.device.io.output.digital");
const QString InputInterface = QStringLiteral("com.belvor.system.device.io.input.digital");
const QString FrequencyPath = QStringLiteral("/com/belvor/system/device/io/output/frequency/0");
const QString FrequencyInterface = QStringLiteral("com.belvor.system.device.io.output.frequency");
const QString DevicePrefix = QStringLiteral("/com/belvor/system/device/");

// The measuring and display objects: the rest of the path after DevicePrefix and the
// interface their members belong to.
const struct
{
    const char *object;
    const char *interface;
} DeviceObjects[] = {
    {"io/input/temperature/3", "com.belvor.system.device.io.input.temperature"},
    {"io/input/voltage/0", "com.belvor.system.device.io.input.voltage"},
    {"io/input/voltage/3", "com.belvor.system.device.io.input.voltage"},
    {"io/input/ambientlight/0", "com.belvor.system.device.io.input.ambientlight"},
    {"display/backlight", "com.belvor.system.device.display.backlight"},
    {"display/backlight/power", "com.belvor.system.device.power"},
};

// An empty result doubles as the answer that the object is not served, and handleMessage relies on
// that to choose its branch.
QString DeviceInterface(const QString &object)
{
    for (const auto &served : DeviceObjects) {
        if (object == QLatin1String(served.object))
            return QString::fromLatin1(served.interface);
    }
    return QString();
}

} // namespace

// The objects under the service's root; it lives in the service's thread.
class ConsoleSystemService::IoObject : public QDBusVirtualObject
{
public:
    void SetAnswer(int channel, const QVariant &answer)
    {
        QMutexLocker lock(&m_Mutex);
        m_Answers[channel] = answer;
    }

    void SetSilent(int channel, bool silent)
    {
        QMutexLocker lock(&m_Mutex);
        m_Silent[channel] = silent;
    }

    // Returning true tells Qt that the call is dealt with, even if no reply was sent; returning
    // false leaves it to Qt to answer with an error.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const int output = ChannelOf(message.path(), OutputPrefix);
        if (output > 0 && message.interface() == OutputInterface && message.member() == QLatin1String("disable")) {
            // Counted before the silence check and before the reply, so a silent channel's calls
            // show up too, and a caller that has its reply finds the call already counted.
            ++m_DisableCalls[output];
            if (!IsSilent(output))
                connection.send(message.createReply());
            return true;
        }
        if (message.path() == FrequencyPath && message.interface() == FrequencyInterface
            && message.member() == QLatin1String("set")) {
            // Held across both the check and the sending, so that a release of held replies cannot
            // slip in between and leave this one behind in the list.
            QMutexLocker lock(&m_Mutex);
            m_Frequencies.append(message.arguments().value(0).toUInt());
            if (m_HoldReplies)
                m_HeldReplies.append(message.createReply());
            else
                connection.send(message.createReply());
            return true;
        }
        // Digital input paths start with this prefix as well, but they are not in the table, so
        // they fall through to the check below. For a path that is in the table, the result of
        // HandleDeviceCall is final.
        if (message.path().startsWith(DevicePrefix)
            && !DeviceInterface(message.path().mid(DevicePrefix.size())).isEmpty())
            return HandleDeviceCall(message, connection);
        const int input = ChannelOf(message.path(), InputPrefix);
        if (input > 0 && message.interface() == InputInterface && message.member() == QLatin1String("is_on")) {
            ++m_IsOnCalls[input];
            QVariant answer;
            {
                // The lock ends with this block because IsSilent takes the same mutex, which is
                // not recursive: still holding it there would deadlock.
                QMutexLocker lock(&m_Mutex);
                answer = m_Answers[input];
            }
            if (IsSilent(input))
                return true;
            connection.send(answer.isValid()
                                ? message.createReply(answer)
                                : message.createErrorReply(QDBusError::Failed, QStringLiteral("input unreadable")));
            return true;
        }
        return false;
    }

    QString introspect(const QString &) const override { return QString(); }

    QList<uint> Frequencies() const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Frequencies;
    }

    void HoldReplies(bool hold, const QDBusConnection &connection)
    {
        QMutexLocker lock(&m_Mutex);
        m_HoldReplies = hold;
        if (hold)
            return;
        // Sent in the order the calls came. The mutex is still held, so a new "set" cannot be
        // answered ahead of the older ones.
        for (const QDBusMessage &reply : qAsConst(m_HeldReplies))
            connection.send(reply);
        m_HeldReplies.clear();
    }

    void SetDeviceValue(const QString &object, const QVariant &answer)
    {
        QMutexLocker lock(&m_Mutex);
        m_DeviceValues[object] = answer;
    }

    QVariant DeviceValue(const QString &object) const
    {
        QMutexLocker lock(&m_Mutex);
        return m_DeviceValues.value(object);
    }

    void SetBacklightFailing(bool failing)
    {
        QMutexLocker lock(&m_Mutex);
        m_BacklightFailing = failing;
    }

    QList<QPair<QString, QVariantList>> DeviceCalls(const QString &object) const
    {
        QMutexLocker lock(&m_Mutex);
        return m_DeviceCalls.value(object);
    }

    // Public and atomic so that the outer class can read the counts without the mutex.
    QAtomicInt m_DisableCalls[Channels];
    QAtomicInt m_IsOnCalls[Channels];

private:
    bool HandleDeviceCall(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString object = message.path().mid(DevicePrefix.size());
        const QString interface = DeviceInterface(object);
        if (interface.isEmpty() || message.interface() != interface)
            return false;
        const QString member = message.member();
        QMutexLocker lock(&m_Mutex);
        // Recorded before the member is looked at, so calls that are then refused or answered with
        // an error are listed too. A call with the wrong interface has already been turned away
        // and is not.
        m_DeviceCalls[object].append(qMakePair(member, message.arguments()));
        // An invalid value turns into an error reply; that is how an object whose value was never
        // set answers, and how a failing backlight does.
        const auto answer = [&](const QVariant &value) {
            connection.send(value.isValid()
                                ? message.createReply(value)
                                : message.createErrorReply(QDBusError::Failed, QStringLiteral("device unreadable")));
        };
        if (member == QLatin1String("get_value") || member == QLatin1String("get_brightness")
            || member == QLatin1String("is_suspended")) {
            answer(m_DeviceValues.value(object));
        } else if (member == QLatin1String("set_brightness")) {
            if (m_BacklightFailing) {
                answer(QVariant());
                return true;
            }
            // Stored as a double whatever type was sent: after a set_brightness of 70,
            // get_brightness answers 70.0 as a double. A call without an argument stores 0.
            m_DeviceValues[object] = message.arguments().value(0).toDouble();
            connection.send(message.createReply());
        } else if (member == QLatin1String("suspend")) {
            m_DeviceValues[object] = true;
            // suspend replies with an integer 0, whereas resume below replies without any value.
            answer(0);
        } else if (member == QLatin1String("resume")) {
            m_DeviceValues[object] = false;
            connection.send(message.createReply());
        } else if (member.startsWith(QLatin1String("set_"))) {
            // Any other setter is accepted and recorded but changes no stored value. This branch
            // has to come after set_brightness, which shares the prefix.
            connection.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

    // Takes the mutex itself, so the caller must not hold it, and channel must be a valid index.
    bool IsSilent(int channel) const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Silent[channel];
    }

    mutable QMutex m_Mutex;
    // Until a test sets something else, is_on answers false rather than an error.
    QVariant m_Answers[Channels] = {false, false, false, false};
    bool m_Silent[Channels] = {};
    QList<uint> m_Frequencies;
    bool m_HoldReplies = false;
    QList<QDBusMessage> m_HeldReplies;
    // Keyed, like the recorded calls, by the rest of the path after DevicePrefix.
    QHash<QString, QVariant> m_DeviceValues;
    QHash<QString, QList<QPair<QString, QVariantList>>> m_DeviceCalls;
    bool m_BacklightFailing = false;
};

// The random part of the connection name gives each instance a connection of its own. The name is
// declared before the connection in the class, so it is ready when the connection is made from it.
ConsoleSystemService::ConsoleSystemService(const QString &busAddress)
    : m_ConnectionName(QStringLiteral("console-service-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_Connection(QDBusConnection::connectToBus(busAddress, m_ConnectionName))
    , m_Io(new IoObject)
{
    m_Thread.start();
    m_Io->moveToThread(&m_Thread);
    bool registered = false;
    // Runs the registration in the service's thread and waits for it, so the flag captured by
    // reference is written before it is read below. This needs the thread to be running already;
    // otherwise the wait would never end.
    QMetaObject::invokeMethod(
        m_Io.get(),
        [&] { registered = m_Connection.registerVirtualObject(Root, m_Io.get(), QDBusConnection::SubPath); },
        Qt::BlockingQueuedConnection);
    // The name is claimed last, and only if the objects are registered, so a client that sees the
    // name finds them served.
    m_Valid = m_Connection.isConnected() && registered && m_Connection.registerService(Service);
}

void ConsoleSystemService::KeepOwnerFollowedOn(const QDBusConnection &connection)
{
    // A signal the service never sends: nothing is ever delivered to the listener.
    static QObject *const listener = new QObject;
    // connect is not const, hence the copy, which refers to the same underlying connection. The
    // listener lives until the program ends, and deleteLater serves merely as a slot that every
    // QObject has.
    QDBusConnection(connection).connect(Service, Root, QStringLiteral("com.belvor.system.unsent"),
                                        QStringLiteral("Unsent"), listener, SLOT(deleteLater()));
}

// The order matters: calls stop arriving first, then the thread is ended and waited for, and only
// then is the object deleted, so no handler can still be running in it.
ConsoleSystemService::~ConsoleSystemService()
{
    m_Connection.unregisterService(Service);
    m_Connection.unregisterObject(Root);
    m_Thread.quit();
    m_Thread.wait();
    m_Io.reset();
    QDBusConnection::disconnectFromBus(m_ConnectionName);
}

void ConsoleSystemService::SetInputAnswer(const QVariant &answer, int channel)
{
    // A channel outside 1 to 3 is ignored without notice.
    if (channel >= 1 && channel < Channels)
        m_Io->SetAnswer(channel, answer);
}

void ConsoleSystemService::SetSilent(int channel, bool silent)
{
    if (channel >= 1 && channel < Channels)
        m_Io->SetSilent(channel, silent);
}

void ConsoleSystemService::SendChanged(const QVariant &value, int channel)
{
    // Sends the signal only: what is_on answers stays as it was, so a test that wants both to
    // agree also calls SetInputAnswer.
    QDBusMessage changed = QDBusMessage::createSignal(InputPrefix + QString::number(channel), InputInterface,
                                                      QStringLiteral("changed"));
    changed << value;
    m_Connection.send(changed);
}

int ConsoleSystemService::DisableCalls(int channel) const
{
    return channel >= 1 && channel < Channels ? m_Io->m_DisableCalls[channel].loadRelaxed() : 0;
}

int ConsoleSystemService::IsOnCalls(int channel) const
{
    return channel >= 1 && channel < Channels ? m_Io->m_IsOnCalls[channel].loadRelaxed() : 0;
}

QList<uint> ConsoleSystemService::FrequencyValues() const
{
    return m_Io->Frequencies();
}

void ConsoleSystemService::HoldFrequencyReplies(bool hold)
{
    // Replies released here are sent from the calling thread, over the service's own connection.
    m_Io->HoldReplies(hold, m_Connection);
}

void ConsoleSystemService::SetDeviceValue(const QString &object, const QVariant &answer)
{
    // The name is not checked against the table: a value under an unserved name can be read back
    // with DeviceValue, but no call reaches it.
    m_Io->SetDeviceValue(object, answer);
}

QVariant ConsoleSystemService::DeviceValue(const QString &object) const
{
    return m_Io->DeviceValue(object);
}

void ConsoleSystemService::SetBacklightFailing(bool failing)
{
    m_Io->SetBacklightFailing(failing);
}

QList<QPair<QString, QVariantList>> ConsoleSystemService::DeviceCalls(const QString &object) const
{
    return m_Io->DeviceCalls(object);
}

void ConsoleSystemService::SendDeviceSignal(const QString &object, const QString &member,
                                            const QVariantList &arguments)
{
    // The interface comes from the table, so object has to be one of its entries. The stored value
    // is not touched.
    QDBusMessage signal = QDBusMessage::createSignal(DevicePrefix + object, DeviceInterface(object), member);
    signal.setArguments(arguments);
    m_Connection.send(signal);
}

bool ConsoleSystemService::WaitUntilSignalsRouted()
{
    // The daemon handles one connection's messages in order: its answer to a call made
    // after the signals comes once it has passed them on.
    const QDBusMessage reply = m_Connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    // An error or a timeout comes back as another message type, so false means the routing is not
    // confirmed. The call covers the signals of both send methods, since they use this same
    // connection.
    return reply.type() == QDBusMessage::ReplyMessage;
}
