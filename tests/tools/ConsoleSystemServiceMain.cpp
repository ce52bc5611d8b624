// A development stand-in of the console's system service "com.belvor.system", for the
// run script: it owns the service name on the system bus it is given (a private bus of
// the script's own, never the machine's) and serves what the console program asks of it
// there: digital output 1 ("disable"), digital input 1, the master switch ("is_on" and
// the signal "changed"), and frequency output 0 ("set"). The input is off at start; a
// line "on" or "off" on standard input switches it and tells the console.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

const QString Service = QStringLiteral("com.belvor.system");
const QString Root = QStringLiteral("/com/belvor/system");
const QString OutputPath = QStringLiteral("/com/belvor/system/device/io/output/digital/1");
const QString OutputInterface = QStringLiteral("com.belvor.system.device.io.output.digital");
const QString InputPath = QStringLiteral("/com/belvor/system/device/io/input/digital/1");
const QString InputInterface = QStringLiteral("com.belvor.system.device.io.input.digital");
const QString FrequencyPath = QStringLiteral("/com/belvor/system/device/io/output/frequency/0");
const QString FrequencyInterface = QStringLiteral("com.belvor.system.device.io.output.frequency");

class ConsoleIo : public QDBusVirtualObject
{
public:
    explicit ConsoleIo(const QDBusConnection &connection) : m_Connection(connection) {}

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const auto is = [&](const QString &path, const QString &interface, const char *member) {
            return message.path() == path && message.interface() == interface
                && message.member() == QLatin1String(member);
        };
        if (is(OutputPath, OutputInterface, "disable") || is(FrequencyPath, FrequencyInterface, "set")) {
            connection.send(message.createReply());
            return true;
        }
        if (is(InputPath, InputInterface, "is_on")) {
            connection.send(message.createReply(QVariant(m_InputOn)));
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }

    QString introspect(const QString &) const override { return QString(); }

    void SetInput(bool on)
    {
        if (on == m_InputOn)
            return;
        m_InputOn = on;
        QDBusMessage changed = QDBusMessage::createSignal(InputPath, InputInterface, QStringLiteral("changed"));
        changed << on;
        m_Connection.send(changed);
        std::printf("console_system_service: input 1 %s\n", on ? "on" : "off");
        std::fflush(stdout);
    }

private:
    QDBusConnection m_Connection;
    bool m_InputOn = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    ConsoleIo io(bus);
    if (!bus.isConnected() || !bus.registerVirtualObject(Root, &io, QDBusConnection::SubPath)
        || !bus.registerService(Service)) {
        std::fprintf(stderr, "console_system_service: cannot serve %s on the system bus: %s\n", qPrintable(Service),
                     qPrintable(bus.lastError().message()));
        return 1;
    }

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            // The script went away: so does its service.
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, int(got));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "on" || line == "off")
                io.SetInput(line == "on");
            else if (!line.isEmpty())
                std::fprintf(stderr, "console_system_service: unknown command \"%s\"\n", line.constData());
        }
    });
    std::printf("console_system_service: serving %s\n", qPrintable(Service));
    std::fflush(stdout);
    return application.exec();
}
