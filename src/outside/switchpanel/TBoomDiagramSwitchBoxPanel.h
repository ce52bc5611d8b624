#ifndef TBOOMDIAGRAMSWITCHBOXPANEL_H
#define TBOOMDIAGRAMSWITCHBOXPANEL_H

#include "TPanelWindow.h"

class TFeatureManager;

// The map panel with the boom diagram and the interactive switch box of one boom.
class TBoomDiagramSwitchBoxPanel : public TPanelWindow
{
    Q_OBJECT

public:
    // features: where the boom's sections are read; may be null.
    TBoomDiagramSwitchBoxPanel(QWidget *parent, TFeatureManager *features);

    TFeatureManager *GetFeatureManager() const { return m_Features; }
    void SetBoomNumber(int boom);
    int GetBoomNumber() const { return m_Boom; }
    // Whether the panel grows to fit the switch box.
    void SetExpandToFitSwitchBox(bool expand) { m_ExpandToFit = expand; }
    bool GetExpandToFitSwitchBox() const { return m_ExpandToFit; }
    void SetBackground(int background) { m_Background = background; }
    int GetBackground() const { return m_Background; }

signals:
    void BoomNumberChanged(int boom);

private:
    TFeatureManager *m_Features;
    int m_Boom = 0;
    bool m_ExpandToFit = true;
    int m_Background = -1;
};

#endif
