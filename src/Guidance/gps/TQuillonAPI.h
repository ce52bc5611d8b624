#ifndef TQUILLONAPI_H
#define TQUILLONAPI_H

#include "TGPSAPI.h"
#include "TReceiverCorrectionInfo.h"

#include <QMutex>
#include <QObject>
#include <QString>

class QTimer;

// The makers' own receiver, driven by one-line text commands over its serial line.
// Tagged queries are answered by reply lines inside the receiver's data stream, which
// the NMEA parser hands to HandleReply in the GPS thread; the identity texts and the
// beam state they fill are read in the main thread, so a mutex guards them.
class TQuillonAPI : public QObject, public TGPSAPI
{
    Q_OBJECT

public:
    TQuillonAPI();
    ~TQuillonAPI() override;

    QString GetFirmwareVersion() override;
    QString GetReceiverId() override;
    QString GetSerialNumber() override;
    // True once the receiver has told its firmware version.
    bool IsReady() override;
    // The receiver answers once it has named its firmware: IsReady.
    bool IsReceiverConnected() override;
    void SetupSBAS(const TCorrectionSettings &settings) override;
    void SetupOmniSTARBeam(int frequency, int region) override;
    // The GLONASS switch of the configured correction source.
    bool IsGlonassEnabled() override;
    bool SupportsSatelliteData() override;
    void ExSatelliteDataEnable() override;
    void ExSatelliteDataDisable() override;
    bool HasLBandDiagnostics() override;
    void RequestCorrectionInfo() override;
    void LinkNotifyB() override;
    // The beam state as last reported; asks the receiver again for the next call.
    bool GetCorrectionInfo(TReceiverCorrectionInfo &info) override;
    void HandleReply(const QByteArray &line) override;
    // what 3 resets the receiver, what 4 initialises its memory; the values are unused.
    void SetReceiverParameter(int what, double value, double value2) override;
    void SendRawCommand(const QString &command) override;

    // Stops the receiver's output on the console's line.
    virtual void DisableAllMessages();
    // Writes the command line to the receiver connection, when there is one.
    virtual void SendCommand(const QString &command);
    // A command whose answer comes back carrying tag.
    virtual void SendQuery(const QString &command, int tag);

private slots:
    void OnLostGPS();
    void StopTimer();
    void CheckForReceiverDetails();

private:
    void ResetCorrectionInfo();
    void StoreReply(int tag, const QByteArray &value);

    QMutex m_Mutex;
    TReceiverCorrectionInfo m_CorrectionInfo;
    QString m_FirmwareVersion;
    QString m_ReceiverId;
    QString m_SerialNumber;
    QTimer *m_DetailsTimer;
};

#endif
