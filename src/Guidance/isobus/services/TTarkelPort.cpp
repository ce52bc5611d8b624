#include "TTarkelPort.h"

#include <QWriteLocker>

TTarkelPort::TTarkelPort(quint64 ecuName)
    : m_ECUName(ecuName)
{
}

bool TTarkelPort::open(const QString &name, int parameter)
{
    QWriteLocker lock(&m_lock);
    m_name = name;
    m_parameter = parameter;
    return false;
}

int TTarkelPort::Read(char *, int)
{
    return 0;
}

int TTarkelPort::Write(const char *, int)
{
    return -1;
}

void TTarkelPort::OnThreadFinished()
{
    close();
}
