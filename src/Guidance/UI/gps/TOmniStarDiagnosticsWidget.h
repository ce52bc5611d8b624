#ifndef TOMNISTARDIAGNOSTICSWIDGET_H
#define TOMNISTARDIAGNOSTICSWIDGET_H

#include <QDateTime>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <array>

class QFormLayout;
class TShadowedLabel;

// What the receiver reports of its tuned L-band channel.
class TLBandStatusEvent : public QEvent
{
public:
    explicit TLBandStatusEvent(int type) : QEvent(QEvent::Type(type)) {}

    qint32 currentFrequency = 0; // thousandths of the shown frequency unit
    qint32 symbolRate = 0;
    QString serviceId;
    QString scramblerVector;
    qint32 carrierFrequency = 0; // thousandths of the shown frequency unit
    float signalQuality = 0.0f;
    float signalToNoise = 0.0f;
    float messageAge = 0.0f; // seconds
    QString decodedServiceId;
    qint32 activeService = 0; // 0 none, 1 OmniSTAR, 2 TerraSTAR
    qint32 bitErrorRate = 0;  // percent
    bool tracking = false;
};

// One correction service's status: warnings in bits 16 to 31, errors in bits 0 to 15.
struct SLBandServiceInfo
{
    quint32 statusBits = 0;
    qint32 solutionMode = 0;
    qint32 station = 0;
    qint32 goodMessages = 0;
    qint32 badMessages = 0;
    bool present = false;
};

struct SLBandSubscriptionInfo
{
    quint32 subscribedModes = 0;
    QDateTime expiry;
    QString subscriptionId;
    QString engineVersion;
    bool present = false;
};

// The three services in their fixed order: OmniSTAR HP/XP/G2, TerraSTAR, OmniSTAR VBS.
class TLBandServiceEvent : public QEvent
{
public:
    explicit TLBandServiceEvent(int type) : QEvent(QEvent::Type(type)) {}
    std::array<SLBandServiceInfo, 3> services{};
};

class TLBandSubscriptionEvent : public QEvent
{
public:
    explicit TLBandSubscriptionEvent(int type) : QEvent(QEvent::Type(type)) {}
    std::array<SLBandSubscriptionInfo, 3> subscriptions{};
};

// The receiver's report on its L-band correction services, OmniSTAR and TerraSTAR. It
// only displays: while it is shown the receiver interface posts it events (possibly from
// another thread), each carrying its own copy of the data.
class TOmniStarDiagnosticsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TOmniStarDiagnosticsWidget(QWidget *parent = nullptr);
    ~TOmniStarDiagnosticsWidget() override;

    bool event(QEvent *event) override;
    // The caption of the three subscription rows: the service names it differently.
    void SetSubscriptionIdLabel(const QString &text);

    // The label of that object name; null for an unknown name.
    TShadowedLabel *GetLabel(const QString &objectName) const;
    // The rectangles painted behind every second row.
    QList<QRect> GetRowBands() const;

    static QString GetSolutionModeText(int entry, int code);
    static QString GetStationText(int entry, int code);
    static QString GetSubscribedModesText(quint32 bits);
    static QString GetServiceStatusText(int entry, quint32 bits);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct SRow
    {
        TShadowedLabel *caption = nullptr;
        TShadowedLabel *value = nullptr;
    };

    SRow AddRow(const char *caption, const QString &captionName, const QString &valueName);
    void Register(bool shown);
    void ShowStatus(const TLBandStatusEvent &status);
    void ShowServices(const TLBandServiceEvent &services);
    void ShowSubscriptions(const TLBandSubscriptionEvent &subscriptions);
    void SetValue(const QString &valueName, const QString &text);

    QFormLayout *m_Form;
    QList<SRow> m_Rows;
    int m_StatusEventType = 0;
    int m_ServiceEventType = 0;
    int m_SubscriptionEventType = 0;
};

#endif
