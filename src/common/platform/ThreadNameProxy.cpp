#include "ThreadNameProxy.h"

ThreadNameProxy::~ThreadNameProxy() = default;

ThreadNameProxy *&ThreadNameProxy::proxy()
{
    static ThreadNameProxy *imp = nullptr;
    return imp;
}
