// A development stand-in of the console's system service "com.belvor.system", for the
// run script: it owns the service name on the system bus it is given (a private bus of
// the script's own, never the machine's) and serves what the console program asks of it
// there: digital output 1 ("disable"), digital input 1, the master switch ("is_on" and
// the signal "changed"), frequency output 0 ("set"), and the measuring inputs the
// diagnostics read: temperature input 3 and voltage inputs 0 (supply) and 3 (battery).
// The input is off at start; a line "on" or "off" on standard input switches it and tells
// the console. The measuring inputs start at a healthy console's readings (45.0 degrees
// C, 13.8 V supply, 7.4 V battery); a line "temperature 72.5", "supply 9.4" or
// "battery 7.1" changes one and sends its "val_changed". Where a system root is given, the
// input's state stands in its tmp/service-input ("on" or "off", from the start on), so that
// whoever else writes the script's input (a test taking the master off after the script put
// it on) can tell when its line, or another's, has taken effect.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QVector>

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

struct MeasuringInput
{
    const char *command;
    QString path;
    QString interface;
    double value;
};

class ConsoleIo : public QDBusVirtualObject
{
public:
    explicit ConsoleIo(const QDBusConnection &connection) : m_Connection(connection)
    {
        const QString device = QStringLiteral("/com/belvor/system/device/io/input/");
        const QString temperature = QStringLiteral("com.belvor.system.device.io.input.temperature");
        const QString voltage = QStringLiteral("com.belvor.system.device.io.input.voltage");
        m_Inputs = {{"temperature", device + QStringLiteral("temperature/3"), temperature, 45.0},
                    {"supply", device + QStringLiteral("voltage/0"), voltage, 13.8},
                    {"battery", device + QStringLiteral("voltage/3"), voltage, 7.4}};
    }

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
        for (const MeasuringInput &input : m_Inputs) {
            if (is(input.path, input.interface, "get_value")) {
                connection.send(message.createReply(QVariant(input.value)));
                return true;
            }
            if (is(input.path, input.interface, "set_time_out")) {
                connection.send(message.createReply());
                return true;
            }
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
        TellTheInput();
    }

    // Whole or not at all: a reader never sees half a state.
    void TellTheInput() const
    {
        const QByteArray root = qgetenv("AGTERM_SYSROOT");
        if (root.isEmpty())
            return;
        QSaveFile state(QString::fromLocal8Bit(root) + QStringLiteral("/tmp/service-input"));
        if (state.open(QIODevice::WriteOnly))
            state.write(m_InputOn ? "on\n" : "off\n");
        state.commit();
    }

    // False when the command names no measuring input.
    bool SetReading(const QByteArray &command, double value)
    {
        for (MeasuringInput &input : m_Inputs) {
            if (command != input.command)
                continue;
            input.value = value;
            QDBusMessage changed = QDBusMessage::createSignal(input.path, input.interface, QStringLiteral("val_changed"));
            changed << value << false;
            m_Connection.send(changed);
            std::printf("console_system_service: %s %.2f\n", input.command, value);
            std::fflush(stdout);
            return true;
        }
        return false;
    }

private:
    QDBusConnection m_Connection;
    bool m_InputOn = false;
    QVector<MeasuringInput> m_Inputs;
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
            const QList<QByteArray> words = line.simplified().split(' ');
            bool isNumber = false;
            const double value = words.size() == 2 ? words[1].toDouble(&isNumber) : 0.0;
            if (line == "on" || line == "off")
                io.SetInput(line == "on");
            else if (!line.isEmpty() && !(isNumber && io.SetReading(words[0], value)))
                std::fprintf(stderr, "console_system_service: unknown command \"%s\"\n", line.constData());
        }
    });
    io.TellTheInput();
    std::printf("console_system_service: serving %s\n", qPrintable(Service));
    std::fflush(stdout);
    return application.exec();
}
