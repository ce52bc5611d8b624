#include "TConsoleEvents.h"

#include <atomic>

namespace {

// Read by the objects of worker threads as they are made.
std::atomic<TConsoleEvents *> Installed {nullptr};

} // namespace

TConsoleEvents::TConsoleEvents(QObject *parent) : QObject(parent)
{
    Installed = this;
}

TConsoleEvents::~TConsoleEvents()
{
    TConsoleEvents *self = this;
    Installed.compare_exchange_strong(self, nullptr);
}

TConsoleEvents *TConsoleEvents::Instance()
{
    return Installed;
}
