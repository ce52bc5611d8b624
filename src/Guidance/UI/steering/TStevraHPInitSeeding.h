#ifndef TSTEVRAHPINITSEEDING_H
#define TSTEVRAHPINITSEEDING_H

#include "TMessageDialog.h"

#include <QString>

// Asks the operator whether to seed the receiver's high-precision position from the one
// it held at power-down, then drives the seeding through the receiver interface and
// reports how it ended. The receiver gets 300 timer ticks (of a second) to become
// ready, and as many again to report success with an RTK-fixed-grade position.
class TStevraHPInitSeeding : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 55;
    static constexpr int TickLimit = 300;

    explicit TStevraHPInitSeeding(QWidget *parent);

    void Setup() override;
    // Puts the dialog into its question; the event manager calls it before it shows it.
    virtual void PrepareSeedingPrompt();
    virtual void StartSeeding();

    bool IsStarted() const { return m_started; }
    int GetTickCount() const { return m_tickCount; }
    QString GetSourceName() const { return m_sourceName; }

public slots:
    void PromptInitSeeding();
    void PromptInitSeedingFailed();
    void PromptSeedingComplete();
    void PromptSeedingFailed();
    void OnStatusTimeout();

private:
    void StopPolling();
    // The outcome with only the tick button left, which acknowledges it.
    void ShowOutcome(const QString &message);

    bool m_started = false;
    int m_tickCount = 0;
    QString m_sourceName;
};

#endif
