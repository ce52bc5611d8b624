#ifndef CONSOLEPROCESS_H
#define CONSOLEPROCESS_H

#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <memory>

class PseudoTerminal;

// The real program on an offscreen display, on an internal drive that ConsoleDrive
// writes and a system root of its own: the receiver's pseudo-terminal is its first
// serial port, and the system bus is a private one, where the test plays the console's
// system service. The service answers that input 1 is off until told otherwise. Its remote
// view's server and display are its own, where nothing answers.
class ConsoleProcess
{
public:
    ConsoleProcess(const QString &drive, const QString &sysroot, const PseudoTerminal &receiver);
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess &) = delete;
    ConsoleProcess &operator=(const ConsoleProcess &) = delete;

    // Starts the program and waits until it has marked its drive as in use; false when
    // it did not get that far. A program already running is killed first.
    bool Start();
    // Ends the program with the signal and waits for it; false when it did not end.
    bool Signal(int signal);
    // The next start shows the program on that X display instead of offscreen, laid out for
    // the display's panel.
    void ShowOn(const QString &display) { m_Display = display; }

    // The bus and the service are up, the remote view's port and display taken.
    bool IsValid() const { return m_Service && m_Service->IsValid() && m_RemoteView.IsValid(); }
    ConsoleSystemService &Service() { return *m_Service; }
    QProcess &Process() { return m_Process; }
    // The user log the program keeps on its drive.
    QString UserLog() const;
    // The marker of a console that has not shut down in order yet.
    QString PowerDownMarker() const;

private:
    QString m_Drive;
    QString m_Sysroot;
    QString m_ReceiverPath;
    QString m_Display;
    PrivateBus m_Bus;
    TestSupport::OwnRemoteView m_RemoteView;
    std::unique_ptr<ConsoleSystemService> m_Service;
    // Ends with the test program.
    TestSupport::ChildProcess m_Process;
};

#endif
