#ifndef TASCBOOMOVERRIDE_H
#define TASCBOOMOVERRIDE_H

#include "TConfigManager.h"
#include "TMMICapableWidget.h"

#include <QWidget>

class TPushButton;

// A panel over the main screen with one toggle per boom that switches automatic section
// control off ("override") for that boom alone. While visible it also follows the
// master override: a change of it goes to every boom. The state lives only in the
// booms' override parameters.
class TASCBoomOverride : public QWidget, public TMMICapableWidget
{
    Q_OBJECT

public:
    static constexpr int MaxBooms = 6;

    explicit TASCBoomOverride(QWidget *parent);

    // Lays the buttons out from the current booms, tanks and overrides.
    void RefreshButtons();
    // Pulls the panel wholly onto the screen and raises it.
    void KeepOnScreen();

    TPushButton *GetBoomButton(int boom) const { return boom >= 0 && boom < MaxBooms ? m_BoomButtons[boom] : nullptr; }
    TPushButton *GetTickButton() const { return m_TickButton; }

public slots:
    // Boom's override 0 becomes 1, anything else 0.
    void OnButtonClicked(int boomNum);
    // The master override's value goes to every boom's override.
    void OnMasterOverride(EParamID param);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TPushButton *m_BoomButtons[MaxBooms];
    TPushButton *m_TickButton;
};

#endif
