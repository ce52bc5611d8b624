#ifndef TSCRIPTEDVNCSERVER_H
#define TSCRIPTEDVNCSERVER_H

#include <QByteArray>
#include <QString>

#include <memory>

// A display server on 127.0.0.1 and a free port that plays a script instead of serving a
// desktop: each connection it accepts gets the script's bytes as they stand, then the end
// of the server's side; what the client sends is read and counted. It speaks the protocol
// only as far as the script does, so a test or a fuzzer can be any server at all.
class TScriptedVncServer
{
public:
    TScriptedVncServer();
    ~TScriptedVncServer();
    TScriptedVncServer(const TScriptedVncServer &) = delete;
    TScriptedVncServer &operator=(const TScriptedVncServer &) = delete;

    bool IsListening() const;
    QString GetUrl() const;

    // What the next connections get.
    void SetScript(const QByteArray &script);
    int GetConnectionCount() const;

    // The start of a server's side: its version, one security type offered (1 none, 2
    // the VNC challenge, whose 16 bytes follow) and the success that ends it, then the
    // desktop's size, a 32-bit pixel format and the desktop's name.
    static QByteArray Handshake(int width, int height, int securityType = 1);
    // Pieces of a server's messages: a 16-bit number, most significant byte first, and
    // a rectangle's head of a frame-buffer update.
    static QByteArray Word(int value);
    static QByteArray Rectangle(int x, int y, int w, int h, quint32 encoding);

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> d;
};

#endif
