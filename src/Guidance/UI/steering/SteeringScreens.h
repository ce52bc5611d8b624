#ifndef STEERINGSCREENS_H
#define STEERINGSCREENS_H

#include "TVerdaController.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

class TSteeringAPI;

// What the steering screens share: the steering interface they talk to, and their
// white text over a see-through background.
namespace SteeringScreens {

// The central controller's steering interface; null without one.
inline TSteeringAPI *SteeringInterface()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

// White window text for all colour groups and, with transparent, a fully transparent
// window colour.
inline void SetWhiteText(QWidget *widget, bool transparent)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(255, 255, 255, 255));
    if (transparent)
        palette.setColor(QPalette::All, QPalette::Window, QColor(0, 0, 0, 0));
    widget->setPalette(palette);
}

} // namespace SteeringScreens

#endif
