#ifndef TCONSOLEEVENTS_H
#define TCONSOLEEVENTS_H

#include <QObject>

// The console-wide events the lower folders follow, and what they tell it. The
// application's event manager is one and hands itself down as it is made (Instance is null
// before and after it, as in a program that runs the lower folders alone: they then follow
// no events).
class TConsoleEvents : public QObject
{
    Q_OBJECT

public:
    ~TConsoleEvents() override;

    static TConsoleEvents *Instance();

signals:
    // A USB drive came (true) or went.
    void USBPresent(bool enable);
    // The operator accepted the legal notice.
    void LegalAcknowledged();
    // The brightness message dialog was shown (true) or hidden.
    void NotifyBrightnessMessageDialog(bool visible);

public slots:
    // The operator acknowledged the legal notice (or the brand has none).
    virtual void OnLegalAcknowledged() = 0;

protected:
    explicit TConsoleEvents(QObject *parent = nullptr);
};

#endif
