#ifndef TVNCCLIENTTHREAD_H
#define TVNCCLIENTTHREAD_H

#include "TRemoteViewClientThread.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <QSize>
#include <QUrl>

struct _rfbClient;

// The VNC client of the remote-view applications' display: it keeps the latest frame,
// tells the windows which rectangle changed, hands them copies and sends the operator's
// pointer input back. It sends no keys and handles no clipboard; it takes the pointer's
// shape so that the server does not paint its pointer into the picture. A server
// that is not there yet, or goes away, is tried again while the thread runs.
class TVncClientThread : public TRemoteViewClientThread
{
    Q_OBJECT

public:
    TVncClientThread(QObject *parent, const QUrl &url);
    ~TVncClientThread() override;

    void Stop() override;

    // Serves a display server's connection already made on the socket, which the client
    // owns from then on, in the calling thread until the connection ends or the client
    // gives up on it: the handshake, the checks and the frames of the thread's own
    // connections, without the thread's waits between attempts.
    void ServeConnection(int socket);

    // Whether the thread holds a connection to the display server now.
    bool IsConnected() const;

    // A copy of the rectangle of the current frame; with w 0 the whole frame, sharing
    // its pixels. A null image before the first update.
    QImage GetImage(int x, int y, int w, int h) const;
    void SetImage(const QImage &image);

    QString GetHost() const;
    // The URL's port until the thread runs, then the TCP port it connects to.
    int GetPort() const;
    // The TCP port of a URL port: none or below 1 is the first display's 5900, 1 to 99 a
    // display number above it, 100 and more a TCP port as it stands.
    static int TcpPortOf(int urlPort);

    // The largest desktop the console shows: its applications side by side, each region
    // as wide and as tall as the farthest edge of the areas the windows take from it.
    static QSize LargestDesktop();
    // Whether the client takes a desktop of that size: the size is what the server says,
    // and none larger than the console shows is allocated.
    static bool IsAcceptableDesktop(int width, int height);

    // The file on the internal drive that holds the display server's password, its first
    // line; provisioned with the remote-view profiles, like their salt.
    static QString PasswordPath();

    // What the views say instead of the picture: empty while the server delivers, else
    // why there is none (trying to connect, the server refused and why, or it stalled).
    // It changes before ConnectionChanged or ServerStalled is emitted.
    QString GetStateText() const;
    static QString ConnectingText();

signals:
    // The rectangle of the frame buffer has changed; emitted in the client thread, which
    // waits inside it for windows connected with a blocking queued connection.
    void ScreenUpdated(int x, int y, int w, int h);
    // A connection was made (true), or an attempt to make or keep one has ended (false);
    // emitted in the client thread. A connection made is a new one: its frame has yet to
    // come whole.
    void ConnectionChanged(bool connected);
    // The connected server stopped answering (true) or answers again (false); emitted in
    // the client thread once the state text says so. It is still the same connection: the
    // frame and what the windows copied of it stay whole.
    void ServerStalled(bool stalled);

public slots:
    // Queues a pointer event in frame-buffer pixels with the RFB button mask (bit 0 left,
    // bit 1 middle, bit 2 right); dropped once the thread is finishing.
    void MouseEvent(int x, int y, int buttonMask);

protected:
    void run() override;

private:
    struct SPointerEvent
    {
        int x;
        int y;
        int buttonMask;
        // When the operator made it, in ms of the thread's touch clock.
        qint64 madeMs;
    };

    static signed char OnMallocFrameBuffer(_rfbClient *client);
    static char *OnGetPassword(_rfbClient *client);
    static void OnGotFrameBufferUpdate(_rfbClient *client, int x, int y, int w, int h);
    static void OnGotCursorShape(_rfbClient *client, int xhot, int yhot, int width, int height, int bytesPerPixel);
    static void OnClientLog(const char *format, ...);
    static TVncClientThread *ThreadOf(_rfbClient *client);

    bool IsFinishing() const;
    // One attempt, on the socket given or else to the URL's server: true when the
    // handshake succeeded and the client is connected.
    bool Connect(int socket = -1);
    // What the library's own start does once it has connected, on the socket given.
    bool InitialiseOn(int socket);
    // Serves the connection until it ends or the thread is stopped.
    void RunConnection();
    void ReleaseClient();
    // The attempt ends refused: the views show the words, and the user log has the line
    // unless the refusal before was the same.
    void NoteRefusal(const QString &words, const QString &message);
    // The user log hears of an outage once, whatever the attempts that follow; a refusal
    // has a line of its own.
    void NoteOutage(const QString &message);
    void SetStateText(const QString &text);

    // The pixels libvncclient writes into; the image owns them and frees them with its
    // last copy, so a copy a window still holds never outlives them.
    QImage m_FrameBuffer;
    _rfbClient *m_Client = nullptr;
    QImage m_CurrentFrame;
    QList<SPointerEvent> m_PendingEvents;
    QElapsedTimer m_TouchClock;
    mutable QMutex m_Mutex;
    QString m_Host;
    int m_Port;
    QByteArray m_Password;
    bool m_Finishing = false;
    bool m_Connected = false;
    // Wakes the wait between two attempts when the thread is stopped.
    QWaitCondition m_Wake;
    // A pipe whose input ends the connection's wait on the server, for a touch or a stop.
    int m_Nudges[2] = {-1, -1};
    QString m_StateText = ConnectingText();
    // Touched by the client thread alone.
    bool m_Delivered = false;
    bool m_OutageLogged = false;
    QString m_LoggedRefusal;
    // Why the attempt under way was refused, in the user log's words; empty while none.
    QString m_Refusal;
    bool m_PasswordOffered = false;
};

#endif
