// A section/rate ECU in a process of its own, joining a bus by name through the bus's
// socket folder: arguments bus name, identity number, preferred address and lifetime in
// milliseconds. It prints "claimed" once its claim is out.
#include "SectionRateEcuSim.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5)
        return 2;
    SectionRateEcuSim ecu(arguments[1], arguments[2].toUInt(), quint8(arguments[3].toUInt()));
    ecu.Claim();
    std::printf("claimed\n");
    std::fflush(stdout);
    QTimer::singleShot(arguments[4].toInt(), &application, &QCoreApplication::quit);
    return application.exec();
}
