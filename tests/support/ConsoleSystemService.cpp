#include "ConsoleSystemService.h"

#include <QAtomicInt>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace {

const QString Service = QStringLiteral("com.belvor.system");
const QString Root = QStringLiteral("/com/belvor/system");
const QString OutputPath = QStringLiteral("/com/belvor/system/device/io/output/digital/1");
const QString InputPath = QStringLiteral("/com/belvor/system/device/io/input/digital/1");
const QString OutputInterface = QStringLiteral("com.belvor.system.device.io.output.digital");
const QString InputInterface = QStringLiteral("com.belvor.system.device.io.input.digital");
const QString FrequencyPath = QStringLiteral("/com/belvor/system/device/io/output/frequency/0");
const QString FrequencyInterface = QStringLiteral("com.belvor.system.device.io.output.frequency");

} // namespace

// The objects under the service's root; it lives in the service's thread.
class ConsoleSystemService::IoObject : public QDBusVirtualObject
{
public:
    void SetAnswer(const QVariant &answer)
    {
        QMutexLocker lock(&m_Mutex);
        m_Answer = answer;
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (message.path() == OutputPath && message.interface() == OutputInterface
            && message.member() == QLatin1String("disable")) {
            ++m_DisableCalls;
            connection.send(message.createReply());
            return true;
        }
        if (message.path() == FrequencyPath && message.interface() == FrequencyInterface
            && message.member() == QLatin1String("set")) {
            QMutexLocker lock(&m_Mutex);
            m_Frequencies.append(message.arguments().value(0).toUInt());
            if (m_HoldReplies)
                m_HeldReplies.append(message.createReply());
            else
                connection.send(message.createReply());
            return true;
        }
        if (message.path() == InputPath && message.interface() == InputInterface
            && message.member() == QLatin1String("is_on")) {
            ++m_IsOnCalls;
            QVariant answer;
            {
                QMutexLocker lock(&m_Mutex);
                answer = m_Answer;
            }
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
        for (const QDBusMessage &reply : qAsConst(m_HeldReplies))
            connection.send(reply);
        m_HeldReplies.clear();
    }

    QAtomicInt m_DisableCalls;
    QAtomicInt m_IsOnCalls;

private:
    mutable QMutex m_Mutex;
    QVariant m_Answer = false;
    QList<uint> m_Frequencies;
    bool m_HoldReplies = false;
    QList<QDBusMessage> m_HeldReplies;
};

ConsoleSystemService::ConsoleSystemService(const QString &busAddress)
    : m_ConnectionName(QStringLiteral("console-service-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_Connection(QDBusConnection::connectToBus(busAddress, m_ConnectionName))
    , m_Io(new IoObject)
{
    m_Thread.start();
    m_Io->moveToThread(&m_Thread);
    bool registered = false;
    QMetaObject::invokeMethod(
        m_Io.get(),
        [&] { registered = m_Connection.registerVirtualObject(Root, m_Io.get(), QDBusConnection::SubPath); },
        Qt::BlockingQueuedConnection);
    m_Valid = m_Connection.isConnected() && registered && m_Connection.registerService(Service);
}

ConsoleSystemService::~ConsoleSystemService()
{
    m_Connection.unregisterService(Service);
    m_Connection.unregisterObject(Root);
    m_Thread.quit();
    m_Thread.wait();
    m_Io.reset();
    QDBusConnection::disconnectFromBus(m_ConnectionName);
}

void ConsoleSystemService::SetInputAnswer(const QVariant &answer)
{
    m_Io->SetAnswer(answer);
}

void ConsoleSystemService::SendChanged(const QVariant &value)
{
    QDBusMessage changed = QDBusMessage::createSignal(InputPath, InputInterface, QStringLiteral("changed"));
    changed << value;
    m_Connection.send(changed);
}

int ConsoleSystemService::DisableCalls() const
{
    return m_Io->m_DisableCalls.loadRelaxed();
}

int ConsoleSystemService::IsOnCalls() const
{
    return m_Io->m_IsOnCalls.loadRelaxed();
}

QList<uint> ConsoleSystemService::FrequencyValues() const
{
    return m_Io->Frequencies();
}

void ConsoleSystemService::HoldFrequencyReplies(bool hold)
{
    m_Io->HoldReplies(hold, m_Connection);
}
