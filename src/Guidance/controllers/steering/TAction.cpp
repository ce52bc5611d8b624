/*
 * Gives actions without their own override no editor widget.
 */
#include "TAction.h"

QWidget *TAction::CreateEditor(QWidget *)
{
    return nullptr;
}
