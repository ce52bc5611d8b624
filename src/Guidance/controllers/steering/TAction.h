#ifndef TACTION_H
#define TACTION_H

#include "TPropertyBlock.h"

class QWidget;

// Something the console does when the vehicle enters the headland and takes back when
// it leaves. Its settings are the properties of its block.
class TAction : public TPropertyBlock
{
    Q_OBJECT

public:
    TAction() = default;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    virtual void Do() = 0;
    // Harmless without a Do before.
    virtual void Undo() = 0;
    // The console entered (true) or left on-road mode.
    virtual void OnRoad(bool isOnRoad) = 0;
    // An editor of the action's own; null lets the editor show the properties as rows.
    virtual QWidget *CreateEditor(QWidget *parent);

private:
    bool m_Enabled = true;
};

#endif
