#ifndef TVIRTUALLIGHTBAR_H
#define TVIRTUALLIGHTBAR_H

#include <QWidget>

#include <array>

class QHBoxLayout;
class QLabel;

// The on-screen row of light-bar LEDs across the top of the map, for consoles without
// a light bar of their own. It shows the LED pattern that guidance computes from the
// cross-track error and hides while the light bar is switched off.
class TVirtualLightbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LEDCount = 19;

    enum ELEDColour
    {
        LEDOff,
        LEDRed,
        LEDYellow,
        LEDGreen,
        LEDBlue,
    };

    explicit TVirtualLightbar(QWidget *parent);

    // What LED 0 (left) to 18 shows now.
    ELEDColour GetLEDColour(int led) const { return m_Shown[size_t(led)]; }

public slots:
    // LED i is lit when bit 18 - i is set; higher bits are ignored.
    void TurnOnLEDS(unsigned int ledMask);
    void OnLightbarEnabled(bool enabled);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_Layout;
    std::array<QLabel *, LEDCount> m_leds {};
    std::array<ELEDColour, LEDCount> m_Shown {};
};

#endif
