/*
 * Accepts loopback connections, reads one request from each, records it and replies with the next
 * scripted answer. Control runs from newConnection to OnNewConnection, then through OnReadyRead
 * for each chunk until the request is complete, and from there to Send or into the held slot that
 * ReleaseHeld empties. The recorded requests and queued answers are shared under m_mutex. An
 * answer has to be queued before its request arrives, since a request that finds the queue empty
 * gets a 404.
 */
#include "TLoopbackHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpSocket>

namespace {

// Splits at '&' and then at the first '=' before undoing percent escapes, so an escaped separator
// stays inside its value: "a=1%262&b" gives ("a", "1&2") and ("b", ""). Order and duplicates are
// kept.
QList<QPair<QString, QString>> DecodeItems(const QByteArray &text)
{
    QList<QPair<QString, QString>> items;
    // Splitting empty text yields one empty element, which would turn into an item with an empty
    // name.
    if (text.isEmpty())
        return items;
    for (const QByteArray &pair : text.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        items << qMakePair(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return items;
}

const char *ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Internal Server Error";
    }
}

} // namespace

QStringList TLoopbackHttpServer::TRequest::ItemNames() const
{
    QStringList names;
    for (const auto &item : items)
        names << item.first;
    return names;
}

// The first match wins. A missing name and an empty value both compare as empty text; ItemNames()
// tells them apart.
QString TLoopbackHttpServer::TRequest::Item(const QString &name) const
{
    for (const auto &item : items) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}

QByteArray TLoopbackHttpServer::TRequest::Header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

TLoopbackHttpServer::TLoopbackHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &TLoopbackHttpServer::OnNewConnection);
    // Port 0 lets the system pick a free port, so parallel test runs do not collide; Url() reads
    // the chosen one back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString TLoopbackHttpServer::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sync/link.cgi").arg(m_server.serverPort());
}

void TLoopbackHttpServer::Answer(const TAnswer &answer)
{
    QMutexLocker locker(&m_mutex);
    m_answers.push_back(answer);
}

void TLoopbackHttpServer::AnswerXml(const QByteArray &xml)
{
    TAnswer answer;
    answer.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"));
    answer.body = xml;
    Answer(answer);
}

void TLoopbackHttpServer::ReleaseHeld()
{
    // The QPointer reads as null once the socket has been deleted after a hang-up, and then
    // nothing is sent.
    if (m_held) {
        TAnswer answer = m_heldAnswer;
        answer.mode = TAnswer::Complete;
        Send(m_held, answer);
    }
    m_held.clear();
}

QList<TLoopbackHttpServer::TRequest> TLoopbackHttpServer::Requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests;
}

int TLoopbackHttpServer::RequestCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests.size();
}

QStringList TLoopbackHttpServer::Methods() const
{
    QStringList methods;
    // Requests() takes the mutex itself, and the mutex is not recursive, so it must not be held
    // here.
    for (const TRequest &request : Requests())
        methods << request.Item(QStringLiteral("method"));
    return methods;
}

void TLoopbackHttpServer::OnNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TLoopbackHttpServer::OnReadyRead(QTcpSocket *socket)
{
    // The whole request is read before it is parsed: the head up to the blank line, then
    // as many body bytes as Content-Length announces.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // The partial request is kept on the socket, so connections never mix their bytes.
    socket->setProperty("buffer", buffer);
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    TRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    int length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        request.headers << qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = line.mid(colon + 1).trimmed().toInt();
    }
    // The 4 is the length of the blank line's "\r\n\r\n": with headEnd 50 and a body of 10,
    // parsing waits for 64 bytes and starts afresh at the next chunk.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    const int question = request.target.indexOf('?');
    request.items = DecodeItems(request.method == "POST" ? request.body
                                                          : (question < 0 ? QByteArray()
                                                                          : request.target.mid(question + 1)));
    socket->setProperty("buffer", QByteArray());
    // Without this, later bytes on the connection would be parsed as a second request and use up
    // another answer.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    TAnswer answer;
    {
        // Recording and taking the answer share one lock, so requests and answers pair up in
        // order. The signal goes out after it is released, so a directly connected slot may call
        // Requests().
        QMutexLocker locker(&m_mutex);
        m_requests << request;
        if (m_answers.empty()) {
            answer.status = 404;
        } else {
            answer = m_answers.front();
            m_answers.pop_front();
        }
    }
    if (answer.mode == TAnswer::Hold) {
        m_held = socket;
        m_heldAnswer = answer;
    } else {
        Send(socket, answer);
    }
    emit RequestReceived();
}

void TLoopbackHttpServer::Send(QTcpSocket *socket, const TAnswer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + ReasonPhrase(answer.status) + "\r\n";
    for (const auto &header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    // The full size is announced even for CloseMidBody, which is how a client can notice the cut:
    // 10 bytes announced, 5 sent.
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    if (answer.mode == TAnswer::CloseMidBody) {
        socket->write(answer.body.left(answer.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(answer.body);
    socket->disconnectFromHost();
}
