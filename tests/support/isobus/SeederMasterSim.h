#ifndef SEEDERMASTERSIM_H
#define SEEDERMASTERSIM_H

#include "TestCanNode.h"

#include <QSet>

// A seeder master ECU of the maker's family: it answers the console's four commands and
// its application request as the settings below say, and keeps what it heard.
class SeederMasterSim : public TestCanNode
{
    Q_OBJECT

public:
    enum EEcho
    {
        EchoRequest,  // repeats the SetState request
        EchoAnyValue, // repeats it with the value bytes 0xFF
        EchoOtherCode // repeats it with another state code
    };

    static JIN_name::NAME MasterName(quint32 identityNumber);
    // The NAME value of a slave module, and its text as the seeder link writes it.
    static quint64 SlaveNameValue(quint32 identityNumber);
    static QString SlaveNameText(quint32 identityNumber);

    SeederMasterSim(const QString &busName, quint32 identityNumber, quint8 address, quint32 slaveIdentity);

    // Command codes it does not answer.
    QSet<quint8> silent;
    quint32 slaveIdentity;
    // The GetState answer: state bits 0-3, code, value.
    quint8 stateBits = 0x5;
    quint8 stateCode = 0;
    quint32 stateValue = 0;
    EEcho echo = EchoRequest;
    // GetMasterVersion answers, 8 bytes each, sent one after the other.
    QVector<QByteArray> versionFrames;
    // Answers to the application request, in order (markers and NAME frames).
    QVector<QByteArray> applicationFrames;

    // The link frames to this master whose first byte is code, in arrival order.
    QVector<Heard> CommandsOf(quint8 code) const;
    int ApplicationRequests() const;
    quint8 ConsoleAddress() const { return m_console; }
    // One application frame: the NAME value most significant byte first.
    static QByteArray ApplicationFrame(quint64 nameValue);
    static QByteArray StartMarker();
    static QByteArray FinishMarker();

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    void Reply(const QByteArray &bytes);
    quint8 m_console = 0xFE;
};

#endif
