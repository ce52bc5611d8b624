#include "TSmartRefillController.h"

TSmartRefillController::TSmartRefillController(QObject *parent)
    : QObject(parent)
{
}
