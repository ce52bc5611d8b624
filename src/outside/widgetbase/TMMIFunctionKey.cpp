/*
 * Empty defaults for the hard-key hooks, so a class that owns functions overrides just the events
 * it reacts to and ignores the rest.
 */
#include "TMMIFunctionKey.h"

void TMMIFunctionKey::OnMMIFunctionPress(const QString &, const QString &)
{
}

void TMMIFunctionKey::OnMMIFunctionRelease(const QString &, const QString &)
{
}

void TMMIFunctionKey::OnMMIFunctionDoubleClick(const QString &, const QString &)
{
}

void TMMIFunctionKey::OnMMIFunctionDoubleClickTimeout(const QString &, const QString &)
{
}

void TMMIFunctionKey::OnMMIFunctionHold(const QString &, const QString &)
{
}

void TMMIFunctionKey::OnMMIFunctionHoldTimeout(const QString &, const QString &)
{
}
