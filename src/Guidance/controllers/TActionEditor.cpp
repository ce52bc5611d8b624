/*
 * Hands the parent widget to TWindow and adds no behaviour of its own.
 */
#include "TActionEditor.h"

TActionEditor::TActionEditor(QWidget *parent)
    : TWindow(parent)
{
}
