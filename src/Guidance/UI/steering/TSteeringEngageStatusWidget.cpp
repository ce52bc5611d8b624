/*
 * Polls the guidance engage state on a timer and writes it into a one-line label. Setup prepares
 * the text pattern and starts the timer; each tick fills the pattern anew, so the label can lag
 * behind the real state by about one interval.
 */
#include "TSteeringEngageStatusWidget.h"

#include "ScreenGlobals.h"
#include "TGuidanceInfoProxy.h"
#include "TLabel.h"
#include "UIColors.h"

#include <QHBoxLayout>
#include <QTimerEvent>

namespace {

constexpr int EngagedAndReady = 3;

} // namespace

TSteeringEngageStatusWidget::TSteeringEngageStatusWidget(QWidget *parent)
    : QWidget(parent)
    , m_Label(new TLabel)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // Written on the setup manager's dark face, in the light grey of the labels beside
    // values: the status windows' own dark colour would vanish there.
    m_Label->SetTextColor(regularLabelTextColor);
    m_Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_Label);
    setLayout(layout);
}

TSteeringEngageStatusWidget::~TSteeringEngageStatusWidget() = default;

void TSteeringEngageStatusWidget::Setup()
{
    m_Format = tr("Steering: %0");
    if (SCREEN_HEIGHT == 272)
        m_Format = m_Format.toUpper();
    QFont font {QLatin1String(CONDENSED_FONT)};
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    m_Label->setFont(font);
    // Until the first tick the line shows no state. replace() edits in place, hence the copy:
    // m_Format must keep its %0 for later ticks.
    m_Label->setText(QString(m_Format).replace(QLatin1String("%0"), QString()));
    // A repeated Setup stops the former timer first, since timerEvent recognises only the id
    // stored last.
    if (m_TimerId)
        killTimer(m_TimerId);
    m_TimerId = startTimer(IntervalMs);
}

void TSteeringEngageStatusWidget::timerEvent(QTimerEvent *event)
{
    if (m_TimerId == 0 || event->timerId() != m_TimerId) {
        QObject::timerEvent(event);
        return;
    }
    // Only state 3 reads as engaged; 2 and 4, which also close the automatic status pop-up, show
    // as DISENGAGED here.
    const bool engaged = TGuidanceInfoProxy().GetSteeringEngageState() == EngagedAndReady;
    m_Label->setText(QString(m_Format).replace(QLatin1String("%0"), engaged ? tr("ENGAGED") : tr("DISENGAGED")));
}
