#ifndef TFLAGPOINTTASK_H
#define TFLAGPOINTTASK_H

#include "TLayer.h"
#include "TTaskWindow.h"

// The window that edits one flag point: a new one at the vehicle or a stored one.
class TFlagPointTask : public TTaskWindow
{
    Q_OBJECT

public:
    enum EMode
    {
        AddMode = 0,
        ChangeMode = 1,
    };

    explicit TFlagPointTask(QWidget *parent);

    // Titles the window for adding or changing a flag point.
    void SetMode(int mode);
    int GetMode() const { return m_Mode; }
    // The flag point the window edits.
    void SetFlagPointID(int id) { m_FlagPointID = id; }
    int GetFlagPointID() const { return m_FlagPointID; }
    // Shows the window; while it is open the map picks no flag point.
    virtual void OpenWindow();

signals:
    void BlockPickForLayer(TLayer::ELayerType layer);
    void UnblockPickForLayer(TLayer::ELayerType layer);

private:
    int m_Mode = AddMode;
    int m_FlagPointID = -1;
};

#endif
