#ifndef SECTIONRATEECUSIM_H
#define SECTIONRATEECUSIM_H

#include "TestCanNode.h"

// A section/rate ECU of the maker's family: it answers the console's alive request
// with the alive answer and keeps every other frame the console sends it.
class SectionRateEcuSim : public TestCanNode
{
    Q_OBJECT

public:
    // The family NAME with that identity number and function instance.
    static JIN_name::NAME FamilyName(quint32 identityNumber, quint8 functionInstance = 0);

    SectionRateEcuSim(const QString &busName, quint32 identityNumber, quint8 address);

    void SetAnswersAlive(bool answers) { m_answersAlive = answers; }
    // Sends a frame of the link's PGN to the console's link address.
    bool SendToConsole(quint8 consoleAddress, const QByteArray &bytes);
    // The link frames addressed to this ECU, data only.
    QVector<QByteArray> Commands() const { return m_commands; }
    int AliveRequests() const { return m_aliveRequests; }

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    bool m_answersAlive = true;
    QVector<QByteArray> m_commands;
    int m_aliveRequests = 0;
};

#endif
