#include "ThreadNaming.h"

#include "ThreadNameProxy.h"

#include <QByteArray>
#include <QString>

#include <sys/prctl.h>

void NameCurrentThread(const QString &name)
{
    const QByteArray text = name.toLatin1();
    prctl(PR_SET_NAME, text.constData());
    if (ThreadNameProxy *registry = ThreadNameProxy::proxy())
        registry->SetThreadName(text.constData());
}
