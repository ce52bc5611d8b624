/*
 * Shows a row of numbered buttons for each boom and switches a boom's section when its button is
 * pressed. LayOut turns the configuration into label and button rectangles, which painting, mouse
 * handling and ShownRows then share. Whether a switch is on is not stored here but read from the
 * boom's logic each time. A toggle goes to that logic and, as a bit mask, to the configuration.
 * Changed boom or switch counts reach the rectangles only through Refresh, ShowWindow or a resize.
 */
#include "TSwitchBox.h"

#include "SectionColors.h"
#include "TBaseECULogic.h"
#include "TConfigManager.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// The configuration the switch box works on; b is the boom, 0 to 5.
constexpr int SwitchCountParam = 54;  // + b: the boom's section switches
constexpr int BoomNameParam = 60;     // + b
constexpr int SwitchStatesParam = 91; // + b: bit i = switch i on
constexpr int SwitchTypeParam = 6506; // 1: the switches are the virtual ones
constexpr int BoomCountParam = 6572;
constexpr int VirtualSwitches = 1;
constexpr int MaxBooms = 6;
// The remembered states are one 32-bit mask a boom.
constexpr int MaxSwitches = 32;

constexpr int Margin = 10;
constexpr int LabelWidth = 90;
constexpr int RowHeight = 64;
constexpr int Gap = 6;
constexpr int WidestSwitch = 64;

int Param(int id)
{
    // Without a configuration manager every parameter reads as 0, so no boom is shown and the box
    // is not offered.
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toInt() : 0;
}

int SwitchCount(int boom)
{
    // The upper limit keeps every switch index within the 32 bits of the mask built in
    // ToggleSwitch.
    return std::clamp(Param(SwitchCountParam + boom), 0, MaxSwitches);
}

} // namespace

TSwitchBox::TSwitchBox(QWidget *parent, TAppUserLevels *userLevels)
    : TWindow(parent)
    , m_UserLevels(userLevels)
{
    setObjectName(QStringLiteral("SwitchBox"));
    setWindowTitle(tr("Virtual Switchbox"));
    setAutoFillBackground(true);
}

TBaseECULogic *TSwitchBox::Boom(int boom) const
{
    // Null when no source is set or the source has no such boom; callers test for it.
    return m_BoomSource ? m_BoomSource(boom) : nullptr;
}

QVector<int> TSwitchBox::ShownBooms() const
{
    QVector<int> booms;
    const int count = std::clamp(Param(BoomCountParam), 0, MaxBooms);
    for (int boom = 0; boom < count; ++boom) {
        // Numbers are kept, not closed up: with three booms and no switches on boom 1 the result
        // is 0 and 2. Requiring a switch also keeps LayOut from dividing by zero.
        if (Boom(boom) && SwitchCount(boom) > 0)
            booms.append(boom);
    }
    return booms;
}

bool TSwitchBox::IsOffered() const
{
    return GetUnofferedReason().isEmpty();
}

QString TSwitchBox::GetUnofferedReason() const
{
    if (Param(SwitchTypeParam) != VirtualSwitches)
        return tr("The section switch type is not Virtual (Setup > Implement > Section Control > Section Switch).");
    if (ShownBooms().isEmpty())
        return tr("The implement has no boom with section switches.");
    return QString();
}

void TSwitchBox::ShowWindow(bool restore)
{
    // Lays out before showing, as the configuration may have changed while the window was hidden.
    Refresh();
    TWindow::ShowWindow(restore);
}

void TSwitchBox::Refresh()
{
    LayOut();
    update();
}

bool TSwitchBox::IsSwitchOn(int boom, int index) const
{
    const TBaseECULogic *logic = Boom(boom);
    // The range is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (!logic || index < 0 || index >= SwitchCount(boom))
        return false;
    return logic->GetSectionState().Get(unsigned(index));
}

void TSwitchBox::ToggleSwitch(int boom, int index)
{
    TBaseECULogic *logic = Boom(boom);
    const int switches = SwitchCount(boom);
    if (!logic || index < 0 || index >= switches)
        return;
    TBoomSectionState states = logic->GetSectionState();
    // The index was checked against the configured count, not the state's own length, so the copy
    // is sized before the toggle.
    states.Resize(unsigned(switches), false);
    states.Toggle(unsigned(index));
    logic->SetSectionState(states);
    // Only the boom's switches are remembered, whatever the state carries beyond them.
    std::uint32_t mask = 0;
    for (int i = 0; i < switches; ++i) {
        // Switches 0 and 2 on give 1 + 4 = 5. The shifted 1 is unsigned because index 31 reaches
        // the top bit.
        if (states.Get(unsigned(i)))
            mask |= std::uint32_t(1) << i;
    }
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(SwitchStatesParam + boom), QVariant(uint(mask)), true);
    update();
}

void TSwitchBox::LayOut()
{
    m_Rows.clear();
    m_Switches.clear();
    const QVector<int> booms = ShownBooms();
    int top = Margin;
    for (int boom : booms) {
        QString name = ConfigManager ? ConfigManager->GetParam(EParamID(BoomNameParam + boom)).toString() : QString();
        if (name.isEmpty())
            name = tr("Boom %1").arg(boom + 1);
        m_Rows.append({boom, name, QRect(Margin, top, LabelWidth, RowHeight)});
        const int switches = SwitchCount(boom);
        const int room = width() - LabelWidth - 3 * Margin;
        // Shares the room left after the gaps. At a width of 500 the room is 380: eight switches
        // get (380 - 42) / 8 = 42 pixels, while four would get 90 and are held to 64. The lower
        // limit keeps the width positive in a very narrow window.
        const int size = std::clamp((room - (switches - 1) * Gap) / switches, 1, WidestSwitch);
        const int left = 2 * Margin + LabelWidth;
        for (int index = 0; index < switches; ++index)
            m_Switches.append({boom, index, QRect(left + index * (size + Gap), top, size, RowHeight)});
        top += RowHeight + Margin;
    }
}

void TSwitchBox::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
    LayOut();
}

void TSwitchBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    // With no button to draw, the reason takes the place of the rows.
    if (m_Switches.isEmpty()) {
        painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignCenter | Qt::TextWordWrap,
                         GetUnofferedReason());
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (const SBoomRow &row : qAsConst(m_Rows))
        painter.drawText(row.label, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, row.name);
    for (const SSwitch &shown : qAsConst(m_Switches)) {
        const bool on = IsSwitchOn(shown.boom, shown.index);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(on ? SectionFlowingColor : SectionOffColor);
        painter.drawRoundedRect(shown.area, 6, 6);
        painter.setPen(Qt::white);
        painter.drawText(shown.area, Qt::AlignCenter, QString::number(shown.index + 1));
    }
}

void TSwitchBox::mousePressEvent(QMouseEvent *event)
{
    for (const SSwitch &shown : qAsConst(m_Switches)) {
        // Tests the same rectangles that were painted; the first hit consumes the press.
        if (shown.area.contains(event->pos())) {
            ToggleSwitch(shown.boom, shown.index);
            return;
        }
    }
    TWindow::mousePressEvent(event);
}

QStringList TSwitchBox::ShownRows() const
{
    QStringList rows;
    for (const SSwitch &shown : m_Switches) {
        QString name;
        for (const SBoomRow &row : m_Rows) {
            if (row.boom == shown.boom)
                name = row.name;
        }
        // Tab-separated: name and switch number, state, rectangle, and a fixed 1. The third switch
        // of an unnamed first boom, in the eight-switch example of LayOut, gives "Boom 1 3", "On"
        // or "Off", "206,10,42,64" and "1".
        rows << QStringLiteral("%1 %2\t%3\t%4,%5,%6,%7\t1")
                    .arg(name)
                    .arg(shown.index + 1)
                    .arg(IsSwitchOn(shown.boom, shown.index) ? QStringLiteral("On") : QStringLiteral("Off"))
                    .arg(shown.area.x())
                    .arg(shown.area.y())
                    .arg(shown.area.width())
                    .arg(shown.area.height());
    }
    return rows;
}
