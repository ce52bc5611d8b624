#include "TTestXDisplay.h"

#include "TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

TTestXDisplay::TTestXDisplay()
{
    // Kept up as clients come and go: a server that resets when its last client leaves
    // refuses the one that connects meanwhile.
    m_Server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("320x240x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_Server.waitForStarted(10000))
        return;
    QByteArray number;
    const bool named = TestSupport::WaitUntil(
        [&] {
            m_Server.waitForReadyRead(100);
            number += m_Server.readAllStandardOutput();
            return number.contains('\n');
        },
        30000);
    if (named)
        m_Name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

TTestXDisplay::~TTestXDisplay()
{
    CloseWindows();
    if (m_Server.state() != QProcess::NotRunning) {
        m_Server.terminate();
        if (!m_Server.waitForFinished(30000)) {
            m_Server.kill();
            m_Server.waitForFinished(10000);
        }
    }
}

bool TTestXDisplay::OpenPlainWindow()
{
    return OpenWindow(QString(), QString());
}

bool TTestXDisplay::OpenWindow(const QString &instanceName, const QString &className)
{
    // The server refuses a connection now and then while it is closing others.
    for (int attempt = 0; attempt < 20 && !m_Connection; ++attempt)
        m_Connection = XOpenDisplay(m_Name.toLocal8Bit().constData());
    auto *display = static_cast<Display *>(m_Connection);
    if (!display)
        return false;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    if (!instanceName.isNull()) {
        QByteArray name = instanceName.toLocal8Bit();
        QByteArray klass = className.toLocal8Bit();
        XClassHint hint {name.data(), klass.data()};
        XSetClassHint(display, window, &hint);
    }
    XMapWindow(display, window);
    XSync(display, False);
    m_Windows.push_back(window);
    return true;
}

void TTestXDisplay::CloseWindows()
{
    if (m_Connection) {
        // Gone for every other client once the server has answered the sync.
        auto *display = static_cast<Display *>(m_Connection);
        for (const unsigned long window : m_Windows)
            XDestroyWindow(display, window);
        XSync(display, False);
        m_Windows.clear();
        XCloseDisplay(display);
        m_Connection = nullptr;
    }
}
