#ifndef TLOOPBACKHTTPSERVER_H
#define TLOOPBACKHTTPSERVER_H

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <deque>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 that stands for the online data-exchange service:
// it records every request as it arrived and answers each from a script, one answer per
// request in order, and closes the connection after it.
class TLoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct TAnswer
    {
        enum EMode
        {
            Complete,
            CloseMidBody, // announces the whole body, sends half of it and hangs up
            Hold,         // waits for ReleaseHeld()
        };
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        EMode mode = Complete;
    };

    struct TRequest
    {
        QByteArray method;
        QByteArray target; // as sent: path and query
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QList<QPair<QString, QString>> items; // the query's or the form body's, decoded

        QStringList ItemNames() const;
        QString Item(const QString &name) const;
        QByteArray Header(const QByteArray &name) const;
    };

    TLoopbackHttpServer();

    // "http://127.0.0.1:<port>/cgi-bin/sync/link.cgi"
    QString Url() const;

    void Answer(const TAnswer &answer);
    // An XML answer with status 200.
    void AnswerXml(const QByteArray &xml);

    // Sends the answer of the request that is held, if any.
    void ReleaseHeld();

    // Thread-safe reads of what arrived so far.
    QList<TRequest> Requests() const;
    int RequestCount() const;
    // The "method" items of every request so far.
    QStringList Methods() const;

signals:
    void RequestReceived();

private slots:
    void OnNewConnection();

private:
    void OnReadyRead(QTcpSocket *socket);
    void Send(QTcpSocket *socket, const TAnswer &answer);

    QTcpServer m_server;
    mutable QMutex m_mutex;
    QList<TRequest> m_requests;
    std::deque<TAnswer> m_answers;
    QPointer<QTcpSocket> m_held;
    TAnswer m_heldAnswer;
};

#endif
