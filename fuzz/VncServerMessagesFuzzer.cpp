// What a display server sends the remote view's client: the handshake with a desktop size
// from the input, then the input's bytes as the server's messages, then the end of the
// connection, all of it waiting in a socket before the client reads. The client serves
// that connection in the fuzzer's own thread as it serves the console's display server,
// until it gives up or the bytes end: no server thread and no wait on a clock, so that an
// input takes as long on a busy machine as on an idle one, and a time-out is a hang.
//
// Read-back: the client always ends; a frame it holds is no larger than the console
// shows; a desktop it refused left a line in the user log.
//
// Input: the desktop's width and height (two bytes each, most significant first), then the
// server's messages.

#include "FuzzSupport.h"
#include "TScriptedVncServer.h"
#include "TUserLogAccessor.h"
#include "TVncClientThread.h"

#include <QImage>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const auto Word = &TScriptedVncServer::Word;
const auto Rectangle = &TScriptedVncServer::Rectangle;

QByteArray Update(const std::vector<QByteArray> &rectangles)
{
    QByteArray bytes = QByteArray(2, '\0') + Word(int(rectangles.size()));
    for (const QByteArray &rectangle : rectangles)
        bytes += rectangle;
    return bytes;
}

// A desktop of 16 x 8: raw pixels, a copied rectangle, hextile tiles (a background, then
// raw), a change of size within and beyond what the console shows, a bell, a colour map
// and cut text; and the findings: an update in an encoding the client never asked for
// whose length made the library ask for 2 GB, and two runs of messages that left the
// library waiting to write while the relay waited for it to read.
std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray size = Word(16) + Word(8);
    const QByteArray raw = Rectangle(2, 1, 2, 2, 0) + QByteArray(16, '\x7f');
    const QByteArray copy = Rectangle(8, 4, 4, 2, 1) + Word(2) + Word(1);
    const QByteArray hextile = Rectangle(0, 0, 16, 8, 5) + QByteArray(1, '\x02') + QByteArray(4, '\x40') +
                               QByteArray(1, '\x01') + QByteArray(16 * 8 * 4, '\x11');
    const QByteArray bell(1, '\x02');
    const QByteArray cutText = QByteArray(1, '\x03') + QByteArray(3, '\0') + QByteArray("\0\0\0\5hello", 9);
    const QByteArray colours = QByteArray(1, '\x01') + QByteArray(1, '\0') + Word(0) + Word(1) + QByteArray(6, '\x55');
    return {
        size + Update({raw, copy}) + bell,
        size + Update({hextile}),
        size + Update({Rectangle(0, 0, 32, 16, 0xFFFFFF21u)}) + Update({Rectangle(30, 15, 2, 1, 0) + QByteArray(8, 1)}),
        size + Update({Rectangle(0, 0, 1361, 10, 0xFFFFFF21u)}),
        Word(20000) + Word(20000),
        size + cutText + colours + Update({raw}),
        size + Update({Rectangle(0, 0, 16, 8, 9) + QByteArray("\x7f\xff\xff\xff", 4)}),
        QByteArray::fromBase64("ABAACAAAAAIAAgABAAIAAgAAAAB/f39/f39/f31/f39/f39/AAgABAAEAAIAAAAJf38BfwJ/AAB/f39/AAEAAH8IAgAB"
                               "AgIAAAAAAAAAAAAAAAAAAAAAAAAAACwsLCwsLCwsLCwsLCwsLCwsLCwsLCwsLCwAAAAAAAAAAAAAAAAAAAAAAAAA"
                               "AAAAAAAA"),
        QByteArray::fromBase64("AAAQAAgDAAAAAAAABWhVVVVVAwAAAADs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs"
                               "7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7OzsAAAEAP8BAOru"
                               "8+4RABAACAB6AAZAEQAAABER/wAREREREREREREREaoREQ=="),
        QByteArray::fromBase64("ABAACAMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAMgAAAADwKQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAPv/AgAB"
                               "AAIAAgAAAAB/f39/f39/f3////////////////9/f39/f3//////////eFVVAAAAAQACAAEArwIA/v///wBAAAAAAAAAAAAAAAAA"
                               "AAAAAAAAAAAAAAAAAA=="),
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int width = data[0] << 8 | data[1];
    const int height = data[2] << 8 | data[3];
    const QByteArray script = TScriptedVncServer::Handshake(width, height) +
                              QByteArray(reinterpret_cast<const char *>(data) + 4, int(size - 4));
    // The server's end gets the whole script and its end at once; what the client writes
    // back stays unread in the socket, which holds far more than an input makes it write.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        qFatal("no socket pair");
    for (int sent = 0; sent < script.size();) {
        const ssize_t n = ::send(ends[1], script.constData() + sent, size_t(script.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            qFatal("the script does not fit into the socket");
        sent += int(n);
    }
    ::shutdown(ends[1], SHUT_WR);
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    {
        // The URL names the server in what the client logs.
        TVncClientThread client(nullptr, QUrl(QStringLiteral("vnc://127.0.0.1:5901")));
        client.ServeConnection(ends[0]);
        const QImage frame = client.GetImage(0, 0, 0, 0);
        const QSize largest = TVncClientThread::LargestDesktop();
        if (!frame.isNull() && (frame.width() > largest.width() || frame.height() > largest.height()))
            ReadBackFailed("a frame larger than the console shows");
        if (!TVncClientThread::IsAcceptableDesktop(width, height) && log.GetEntries().isEmpty())
            ReadBackFailed("a desktop refused without a word");
        if (!frame.isNull())
            Taken();
        Touch(double(frame.width()));
    }
    UserLogAccessorPtr = nullptr;
    ::close(ends[1]);
    DeletePendingObjects();
    return 0;
}
