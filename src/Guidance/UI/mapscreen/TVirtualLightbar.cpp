#include "TVirtualLightbar.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TVerdaController.h"
#include "UIImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>

namespace {

// The colour of each LED when lit: red at the ends, then yellow, green and the blue
// centre.
constexpr TVirtualLightbar::ELEDColour LitColour[TVirtualLightbar::LEDCount] = {
    TVirtualLightbar::LEDRed,    TVirtualLightbar::LEDRed,    TVirtualLightbar::LEDRed,
    TVirtualLightbar::LEDRed,    TVirtualLightbar::LEDYellow, TVirtualLightbar::LEDYellow,
    TVirtualLightbar::LEDYellow, TVirtualLightbar::LEDGreen,  TVirtualLightbar::LEDGreen,
    TVirtualLightbar::LEDBlue,   TVirtualLightbar::LEDGreen,  TVirtualLightbar::LEDGreen,
    TVirtualLightbar::LEDYellow, TVirtualLightbar::LEDYellow, TVirtualLightbar::LEDYellow,
    TVirtualLightbar::LEDRed,    TVirtualLightbar::LEDRed,    TVirtualLightbar::LEDRed,
    TVirtualLightbar::LEDRed,
};

// The LED pictures, shared by every light bar: off, red, yellow, green, blue.
const QPixmap &LEDImage(TVirtualLightbar::ELEDColour colour)
{
    static const QPixmap images[] = {
        LoadUIImage(QStringLiteral(":/Images/Resources/LightbarLEDGray.png")),
        LoadUIImage(QStringLiteral(":/Images/Resources/LightbarLEDRed.png")),
        LoadUIImage(QStringLiteral(":/Images/Resources/LightbarLEDYellow.png")),
        LoadUIImage(QStringLiteral(":/Images/Resources/LightbarLEDGreen.png")),
        LoadUIImage(QStringLiteral(":/Images/Resources/LightbarLEDBlue.png")),
    };
    return images[colour];
}

} // namespace

TVirtualLightbar::TVirtualLightbar(QWidget *parent)
    : QWidget(parent)
    , m_Layout(new QHBoxLayout(this))
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    const QPixmap &off = LEDImage(LEDOff);
    for (QLabel *&led : m_leds) {
        led = new QLabel(this);
        led->setPixmap(off);
        led->setScaledContents(true);
        led->setFixedHeight(off.height());
        m_Layout->addWidget(led);
    }
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::LightbarEnabled, this, &TVirtualLightbar::OnLightbarEnabled);
        connect(VerdaControllerPtr, &TVerdaController::RequiredLightbarLEDs, this, &TVirtualLightbar::TurnOnLEDS);
    }
    setVisible(IsFeatureEnabled(LightbarFeature));
}

void TVirtualLightbar::TurnOnLEDS(unsigned int ledMask)
{
    for (int led = 0; led < LEDCount; ++led) {
        const bool lit = ledMask & (1u << (LEDCount - 1 - led));
        m_Shown[size_t(led)] = lit ? LitColour[led] : LEDOff;
        m_leds[size_t(led)]->setPixmap(LEDImage(m_Shown[size_t(led)]));
    }
}

void TVirtualLightbar::OnLightbarEnabled(bool enabled)
{
    setVisible(enabled);
}

void TVirtualLightbar::resizeEvent(QResizeEvent *event)
{
    m_Layout->setSpacing(width() / 100 + 1);
    QWidget::resizeEvent(event);
}

void TVirtualLightbar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
}
