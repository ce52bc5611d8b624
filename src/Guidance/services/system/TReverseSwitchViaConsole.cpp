#include "TReverseSwitchViaConsole.h"

TReverseSwitchViaConsole::TReverseSwitchViaConsole(QObject *parent)
    : QObject(parent)
{
}
