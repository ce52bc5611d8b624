#ifndef TTESTXDISPLAY_H
#define TTESTXDISPLAY_H

#include "TSystemSettings.h"
#include "TestSupport.h"
#include <QByteArray>
#include <QProcess>
#include <QString>

#include <vector>

// An Xvfb server of the test's own on a free display, and windows on it with chosen class
// hints (WM_CLASS), open until the display object goes.
class TTestXDisplay
{
public:
    TTestXDisplay();
    ~TTestXDisplay();

    bool IsRunning() const { return !m_Name.isEmpty(); }
    // ":<number>"
    QString GetName() const { return m_Name; }

    // A mapped top-level window with those class hints; false when it could not be made.
    bool OpenWindow(const QString &instanceName, const QString &className);
    // A top-level window without class hints.
    bool OpenPlainWindow();
    void CloseWindows();

private:
    TestSupport::ChildProcess m_Server;
    QString m_Name;
    void *m_Connection = nullptr;
    std::vector<unsigned long> m_Windows;
};

// The remote display of the console under test, which its programs' command lines name: the
// test program's own (see TestMain.cpp), not the fixed one.
inline QByteArray RemoteDisplay()
{
    return TSystemSettings::GetRemoteViewDisplay().toLatin1();
}

#endif
