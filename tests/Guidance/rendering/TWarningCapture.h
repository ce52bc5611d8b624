/*
 * Swaps Qt's process-wide message handler for one that stores warning texts in a static list, and
 * reinstalls the former handler on destruction.
 */
#ifndef TWARNINGCAPTURE_H
#define TWARNINGCAPTURE_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings logged while it lives (one at a time, on the test's thread).
class TWarningCapture
{
public:
    TWarningCapture()
    {
        Messages().clear();
        m_Previous = qInstallMessageHandler(&TWarningCapture::Handle);
    }
    TWarningCapture(const TWarningCapture &) = delete;
    TWarningCapture &operator=(const TWarningCapture &) = delete;
    ~TWarningCapture() { qInstallMessageHandler(m_Previous); }

    QStringList Warnings() const { return Messages(); }

private:
    static QStringList &Messages()
    {
        // Qt takes a plain function pointer as its handler, so Handle has no object to write to
        // and the list must be static.
        static QStringList messages;
        return messages;
    }

    static void Handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            Messages().append(message);
    }

    QtMessageHandler m_Previous;
};

#endif
