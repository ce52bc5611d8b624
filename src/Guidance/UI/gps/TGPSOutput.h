#ifndef TGPSOUTPUT_H
#define TGPSOUTPUT_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QPointer>
#include <QStringList>

#include <array>

class TMessageDialog;

// The set-up page "GPS Output Settings": the console's NMEA re-output on its serial
// port. Nothing is stored while the page is edited; everything is stored together on
// leaving, and only when the chosen baud rate carries the chosen sentences at the
// chosen rate.
class TGPSOutput : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 69;
    enum ERow
    {
        OutputRow = 1,
        BaudRow = 2,
        RateRow = 3,
        PrecisionRow = 4,
        VTGLegacyRow = 5,
        RowCount = 6,
    };
    static constexpr int SentenceCount = 6;

    explicit TGPSOutput(QWidget *parent);
    ~TGPSOutput() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void setProperties() override;

    // Whether the baud rate carries the enabled sentences within the output period,
    // counting ten bits a character.
    bool IsBaudRateSufficient(int baudRate, int periodMs) const;

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    TEditProperty &Row(int row) { return m_rows[std::size_t(row)]; }
    bool IsSentenceEnabled(int sentence) const { return m_sentenceEnabled[std::size_t(sentence)]; }
    void SetSentenceEnabled(int sentence, bool enabled);
    TMessageDialog *GetBaudRateWarning() const { return m_baudRateWarning; }

public slots:
    void OnItemClicked(int row, int column) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowSentence(int sentence);

    QStringList m_sentenceNames;
    std::array<bool, SentenceCount> m_sentenceEnabled{};
    // A child of the main screen, which may go first at shut-down.
    QPointer<TMessageDialog> m_baudRateWarning;
    std::array<TEditProperty, RowCount> m_rows;
    TEditProperty m_stateColumn;
};

#endif
