#ifndef TGPSDIAGNOSTICINFO_H
#define TGPSDIAGNOSTICINFO_H

#include <QString>
#include <QTime>

// The receiver's diagnostic values, kept beside the GPS information: four numbers, a
// count and three texts, and the console time of day when the record was made. Like
// the other parts of the information object it takes no lock itself.
class TGPSDiagnosticInfo
{
public:
    TGPSDiagnosticInfo();
    virtual ~TGPSDiagnosticInfo() = default;

    float GetValue1() const { return m_Value1; }
    void SetValue1(float value) { m_Value1 = value; }
    float GetValue2() const { return m_Value2; }
    void SetValue2(float value) { m_Value2 = value; }
    float GetValue3() const { return m_Value3; }
    void SetValue3(float value) { m_Value3 = value; }
    int GetCount() const { return m_Count; }
    void SetCount(int count) { m_Count = count; }
    QString GetText1() const { return m_Text1; }
    void SetText1(const QString &text) { m_Text1 = text; }
    QString GetText2() const { return m_Text2; }
    void SetText2(const QString &text) { m_Text2 = text; }
    QString GetText3() const { return m_Text3; }
    void SetText3(const QString &text) { m_Text3 = text; }
    float GetValue4() const { return m_Value4; }
    void SetValue4(float value) { m_Value4 = value; }
    QTime GetTime() const { return m_Time; }

private:
    float m_Value1 = 0.0f;
    float m_Value2 = 0.0f;
    float m_Value3 = 0.0f;
    int m_Count = 0;
    QString m_Text1;
    QString m_Text2;
    QString m_Text3;
    float m_Value4 = 0.0f;
    QTime m_Time;
};

#endif
