#include "CentreDialog.h"

#include "ScreenGlobals.h"

#include <QWidget>

namespace {

constexpr int DialogWidth = 500;

} // namespace

void CentreDialog(QWidget *dialog)
{
    dialog->setFixedWidth(DialogWidth);
    dialog->move(int((SCREEN_WIDTH - dialog->width()) * 0.5), int((SCREEN_HEIGHT - dialog->height()) * 0.5));
}
