#ifndef TVNCCLIENTNEWS_H
#define TVNCCLIENTNEWS_H

#include "TVncClientThread.h"

#include <QObject>

// What the windows of a client thread have heard of its connection, counted in the GUI
// thread. Made after the windows have attached, it hears each piece of news after them: a
// count has gone up only once every window has handled that news.
class TVncClientNews : public QObject
{
public:
    explicit TVncClientNews(TVncClientThread *client)
    {
        connect(
            client, &TVncClientThread::ConnectionChanged, this,
            [this](bool connected) { ++(connected ? made : lost); }, Qt::QueuedConnection);
        connect(
            client, &TVncClientThread::ServerStalled, this,
            [this](bool stalled) { ++(stalled ? stalls : answers); }, Qt::QueuedConnection);
    }

    int made = 0;
    int lost = 0;
    int stalls = 0;
    int answers = 0;
};

#endif
