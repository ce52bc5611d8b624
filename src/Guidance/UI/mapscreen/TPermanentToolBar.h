#ifndef TPERMANENTTOOLBAR_H
#define TPERMANENTTOOLBAR_H

#include <QWidget>

// The toolbar that stays on the main screen whatever window is shown.
class TPermanentToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit TPermanentToolBar(QWidget *parent);

public slots:
    // The toolbar's master-switch and engage buttons, also worked by the hard keys.
    virtual void OnMasterSwitch();
    virtual void OnDoubleClickEngage();
    virtual void OnExternalEngage();

public:
    // The master-switch icon of the configured implement kind (parameter 6564).
    QString GetMasterSwitchIconName() const;
};

#endif
