#ifndef TACTIONEDITOR_H
#define TACTIONEDITOR_H

#include "TWindow.h"

// The editor of the headland actions.
class TActionEditor : public TWindow
{
    Q_OBJECT

public:
    explicit TActionEditor(QWidget *parent);
};

#endif
