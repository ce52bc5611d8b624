#ifndef TGLOBALHOMESCREENMANAGER_H
#define TGLOBALHOMESCREENMANAGER_H

#include "TMMIFunctionKey.h"

#include <QObject>
#include <QVector>

class TMessageDialog;

// Keeps the operator's saved global home screens: a short press of its key restores the
// next one, a hold opens the window in which the operator saves and manages them.
class TGlobalHomeScreenManager : public QObject, public TMMIFunctionKey
{
    Q_OBJECT

public:
    TGlobalHomeScreenManager();
    ~TGlobalHomeScreenManager() override;

    // True while one of the manager's windows is shown.
    virtual bool IsWindowShown() const;
    // The hard key of the function "SAVELOAD": a hold saves, a shorter press restores.
    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    void OnMMIFunctionHold(const QString &module, const QString &function) override;
    void OnMMIFunctionHoldTimeout(const QString &module, const QString &function) override;

    // Whether the current screen lets the operator use global home screens.
    bool IsFeatureUsable() const;

    // The multi-function key, pressed or released. A hold of a second or more saves, a
    // shorter press restores; an auto-repeated release within the second does nothing.
    void OnMultiFunctionKey(bool pressed, bool autoRepeat);

    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }

public slots:
    void Save();
    void Load();

private:
    void ShowMessage(const QString &title, const QString &text);
    void ShowNotUsableMessage();

    TMessageDialog *m_MessageDialog;
    // Slot numbers of the saved screens, in list order.
    QVector<int> m_List;
    qint64 m_PressTime = 0;
    bool m_KeyHeld = false;
};

#endif
