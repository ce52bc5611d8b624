#ifndef TGPSOUTPUTSEND_H
#define TGPSOUTPUTSEND_H

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class QTimer;
class TConnection;

// Passes the receiver's NMEA sentences on through the GPS output port. GGA, VTG and
// GSA are held and sent at the configured rate, each at most once per new sentence,
// the GGA rewritten with the configured decimals and a fresh checksum; ZDA, GSV and
// RMC go out as soon as they arrive. Lives in its own thread: the GPS coordinator's
// thread hands sentences over and starts or stops the sending from there.
class TGPSOutputSend : public QObject
{
    Q_OBJECT

public:
    // Takes the central controller's output connection, if there is one by now.
    explicit TGPSOutputSend(QObject *parent = nullptr);
    ~TGPSOutputSend() override;

    int GetRate() const;
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    // Whether sending was last started rather than stopped.
    bool IsRunning() const;

    // The timer fires every rate + 10 ms. Any thread may start, stop or re-rate.
    void Start();
    void Stop();
    void SetRate(int milliseconds);

    void SetGGA(const QByteArray &sentence);
    void SetVTG(const QByteArray &sentence);
    void SetGSA(const QByteArray &sentence);
    // Sends the sentence from the sender's own thread as soon as it gets there.
    void EmitReceiveNMEA(const QByteArray &sentence);

    // The XOR of every character after the first.
    static char Checksum(const QByteArray &text);
    // The GGA sentence with its time, position and heights at the configured decimals
    // and a new checksum, ending in CR LF; anything that is not a GGA of the usual
    // fifteen parts with numbers where they belong goes out as received.
    static QString FormatGGA(const QByteArray &sentence);

signals:
    void timeStop();
    void timeStart(int);
    void ReceiveNMEA(QByteArray data);

public slots:
    void sendGPS();
    void OnReceiveNMEA(QByteArray data);

private:
    struct TSentence
    {
        QByteArray bytes;
        bool fresh = false;
    };

    void Store(TSentence &sentence, const QByteArray &bytes);
    // The sentence when it is new since it was last taken, else an empty one.
    QByteArray Take(TSentence &sentence);
    void Send(const QByteArray &bytes);
    // Trimmed and ended with CR LF; nothing for an empty sentence.
    void SendLine(const QByteArray &sentence);

    std::atomic<int> m_rate;
    TConnection *const m_connection;
    QMutex m_mutex;
    TSentence m_gga;
    TSentence m_vtg;
    TSentence m_gsa;
    QTimer *m_timer;
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_running {false};
};

#endif
