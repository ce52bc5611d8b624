#ifndef TPORT_H
#define TPORT_H

#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <atomic>

// A byte port: opened with a name and a numeric parameter, read into a buffer and
// written from one. Serial devices, in-memory relays and the ECU links all look alike
// to their readers through this interface.
class TPort : public QObject
{
public:
    TPort();
    ~TPort() override;

    virtual bool open(const QString &name, int parameter) = 0;
    // A port that cannot be closed answers false and stays as it is.
    virtual bool close();
    virtual int Read(char *buffer, int size) = 0;
    virtual int Write(const char *data, int length) = 0;

    QString GetName() const;
    int GetParameter() const;
    // Readable without the port's lock, so a caller may test it on any thread
    // without waiting for an open or close in progress.
    bool IsOpen() const { return m_isOpen; }

protected:
    // Taken for writing while the port opens or closes, for reading while it is used.
    mutable QReadWriteLock m_lock;
    QString m_name;
    int m_parameter = 0;
    std::atomic<bool> m_isOpen {false};
};

#endif
