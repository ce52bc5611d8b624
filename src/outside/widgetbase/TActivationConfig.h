#ifndef TACTIVATIONCONFIG_H
#define TACTIVATIONCONFIG_H

#include "EElementHideMode.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

// What activating a menu element does: run a slot of a receiver, by name and with an
// argument unless it is -1, or open a sub-menu; and which menus close afterwards. A
// value type.
class TActivationConfig
{
public:
    TActivationConfig() = default;
    // slot: the slot's name without its argument list.
    TActivationConfig(QObject *receiver, const char *slot, EElementHideMode hideMode, int argument = -1);
    TActivationConfig(int subMenuID, EElementHideMode hideMode);

    // The menu the element opens; -1 for an element that runs a slot.
    int GetSubMenuID() const { return m_SubMenuID; }
    EElementHideMode GetHideMode() const { return m_HideMode; }

    // Runs the slot; false when the receiver is gone or has no such slot.
    bool Invoke() const;

    bool operator==(const TActivationConfig &other) const;

    // A copy may be changed and set back on its element: a receiver and a slot name
    // make the element run the slot (with the submenu id -1), a submenu id other than -1
    // makes it open that menu.
    QObject *GetReceiver() const { return m_Receiver; }
    QByteArray GetMethod() const { return m_Slot; }
    int GetArgument() const { return m_Argument; }
    void SetReceiver(QObject *receiver) { m_Receiver = receiver; }
    void SetMethod(const QByteArray &slot) { m_Slot = slot; }
    void SetSubMenuID(int subMenuID) { m_SubMenuID = subMenuID; }

private:
    QPointer<QObject> m_Receiver;
    QByteArray m_Slot;
    int m_Argument = -1;
    int m_SubMenuID = -1;
    EElementHideMode m_HideMode = ElementHideNone;
};

#endif
