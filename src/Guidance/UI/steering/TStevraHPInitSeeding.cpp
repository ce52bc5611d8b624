/*
 * Runs the seeding on one timer in two phases told apart by m_started: waiting until the receiver
 * is ready, then waiting for the outcome. Yes connects the timer to OnStatusTimeout, which stops
 * the polling before it shows an outcome. The same two buttons serve all pages, so
 * PrepareSeedingPrompt has to put back the texts, icons and click handler that later pages
 * changed.
 */
#include "TStevraHPInitSeeding.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "CorrectionSourceNames.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int SeededFixQuality = 5;
constexpr int PollInterval = 1000;

enum EButton
{
    TickButton = 0,
    CrossButton = 1,
};

} // namespace

TStevraHPInitSeeding::TStevraHPInitSeeding(QWidget *parent)
    : TMessageDialog(parent, QString(), QString(), YesNoDialog, false, QPixmap())
{
}

void TStevraHPInitSeeding::Setup()
{
    TMessageDialog::Setup();
    PrepareSeedingPrompt();
    UseTimer(PollInterval);
}

void TStevraHPInitSeeding::PrepareSeedingPrompt()
{
    SetupIfRequired();
    // A prompt asked again while an earlier seeding was still polled starts afresh.
    StopPolling();
    // The outcome page of an earlier run hides this button.
    if (GetButton(CrossButton)->isHidden())
        SetButtonVisibility(CrossButton, true);
    const int source = ConfigManager ? ConfigManager->GetParam(CorrectionSourceParam).toInt() : -1;
    // Without a configuration the source is -1. That and any other value outside the table give an
    // empty name instead of an access past the array.
    m_sourceName = source >= 0 && source < CorrectionSourceCount ? CorrectionSourceShortStrArray[size_t(source)]
                                                                 : QString();
    SetTitle(tr("Initialize %1 Seeding").arg(m_sourceName));
    SetIcon(CrossButton, QString(), SharedPixmapId(181), SharedPixmapId(181));
    SetIcon(TickButton, QString(), SharedPixmapId(181), SharedPixmapId(181));
    SetMessage(tr("Do you wish to seed the %1 Position?\nThe tractor MUST not have moved since powering down!")
                   .arg(m_sourceName));
    SetText(CrossButton, tr("No"));
    SetText(TickButton, tr("Yes"));
    QPushButton *yes = GetButton(TickButton);
    yes->setEnabled(true);
    // Removes every click handler, the dialog's own included, so that Yes leads to the seeding
    // alone. ShowOutcome connects OnYes again.
    disconnect(yes, &QPushButton::clicked, nullptr, nullptr);
    connect(yes, &QPushButton::clicked, this, &TStevraHPInitSeeding::PromptInitSeeding);
    m_started = false;
    m_tickCount = 0;
}

void TStevraHPInitSeeding::StartSeeding()
{
    if (TGPSAPI *receiver = ConsoleReceiver())
        receiver->StartSeeding();
}

void TStevraHPInitSeeding::PromptInitSeeding()
{
    SetMessage(tr("Please wait while the %1 position is seeded").arg(m_sourceName));
    SetText(CrossButton, QString());
    SetIcon(CrossButton, QStringLiteral("icon-cross-larger"), SharedPixmapId(7), SharedPixmapId(8));
    SetText(TickButton, QString());
    SetIcon(TickButton, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    GetButton(TickButton)->setEnabled(false);
    // A second connection would count each tick twice and halve the time limit.
    if (QTimer *timer = GetTimer())
        connect(timer, &QTimer::timeout, this, &TStevraHPInitSeeding::OnStatusTimeout, Qt::UniqueConnection);
}

void TStevraHPInitSeeding::OnStatusTimeout()
{
    const int fixQuality = TGPSInfoProxy().GetFixQuality();
    // Ticks 1 to 300 may act and the 301st ends the phase, about five minutes at one tick a
    // second.
    if (++m_tickCount > TickLimit) {
        StopPolling();
        m_started ? PromptSeedingFailed() : PromptInitSeedingFailed();
        return;
    }
    TGPSAPI *receiver = ConsoleReceiver();
    if (!m_started) {
        if (receiver && receiver->IsReadyForSeeding()) {
            StartSeeding();
            m_started = true;
            // The second phase gets the full limit for itself.
            m_tickCount = 0;
        }
        return;
    }
    QByteArray status;
    if (!receiver || !receiver->GetSeedingStatus(status))
        return;
    if (status == "succeed") {
        // The report alone is not enough: with any other fix quality the polling goes on, and
        // reaching the limit counts as a failure.
        if (fixQuality == SeededFixQuality) {
            StopPolling();
            PromptSeedingComplete();
        }
    } else if (!status.isEmpty()) {
        // Any other word ends the attempt at once, while an empty status means waiting on.
        StopPolling();
        PromptSeedingFailed();
    }
}

void TStevraHPInitSeeding::PromptInitSeedingFailed()
{
    ShowOutcome(tr("Could not initialize %1 Seeding").arg(m_sourceName));
}

void TStevraHPInitSeeding::PromptSeedingComplete()
{
    ShowOutcome(tr("%1 Seeding completed successfully").arg(m_sourceName));
}

void TStevraHPInitSeeding::PromptSeedingFailed()
{
    ShowOutcome(tr("%1 Seeding failed").arg(m_sourceName));
}

void TStevraHPInitSeeding::StopPolling()
{
    // Disconnects all receivers of the timeout, so a slot added elsewhere would be lost too.
    if (QTimer *timer = GetTimer())
        disconnect(timer, &QTimer::timeout, nullptr, nullptr);
}

void TStevraHPInitSeeding::ShowOutcome(const QString &message)
{
    SetMessage(message);
    SetButtonVisibility(CrossButton, false);
    QPushButton *tick = GetButton(TickButton);
    tick->setEnabled(true);
    // With PromptInitSeeding still connected, acknowledging the outcome would lead back to the
    // waiting page.
    disconnect(tick, &QPushButton::clicked, nullptr, nullptr);
    connect(tick, &QPushButton::clicked, this, &TMessageDialog::OnYes);
}
