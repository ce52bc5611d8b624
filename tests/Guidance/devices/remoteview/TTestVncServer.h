#ifndef TTESTVNCSERVER_H
#define TTESTVNCSERVER_H

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

// A VNC server on 127.0.0.1 and a free port of its own, for the client thread to talk to.
// It serves its own desktop of 32-bit pixels (0x00RRGGBB), paints rectangles, changes
// the desktop size and records the pointer events it receives. Everything it does to
// the desktop runs in its own serving thread, between two rounds of the protocol.
class TTestVncServer
{
public:
    struct SPointer
    {
        int x;
        int y;
        int buttonMask;
        bool operator==(const SPointer &other) const
        {
            return x == other.x && y == other.y && buttonMask == other.buttonMask;
        }
    };

    // With a password, the server asks for it by the VNC challenge. With a port, it
    // listens there, as a server that comes back where it was.
    TTestVncServer(int width, int height, const QByteArray &password = QByteArray(), int port = 0);
    ~TTestVncServer();

    bool IsListening() const;
    int GetPort() const;
    QString GetUrl() const;

    // Paints the rectangle in the colour and tells the clients it changed.
    void Fill(const QRect &rect, QRgb colour);
    // A desktop of the new size, all black.
    void Resize(int width, int height);
    // Closes every connection and stops listening.
    void Shutdown();
    // A paused server reads and sends nothing, as a stopped process; its connections stay.
    void Pause(bool paused);

    int GetClientCount() const;
    QVector<SPointer> GetPointerEvents() const;

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> d;
};

#endif
