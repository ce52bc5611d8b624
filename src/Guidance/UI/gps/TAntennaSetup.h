#ifndef TANTENNASETUP_H
#define TANTENNASETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <array>

// The set-up page "Antenna Setup": whether the receiver works with its internal antenna
// or an external one, and where an external one sits from the receiver. Each edit is
// stored at once; the receiver is told once, when the page is left.
class TAntennaSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 148;
    enum ERow
    {
        TypeRow = 1,
        ForwardRow = 2,
        RightRow = 3,
        HeightRow = 4,
        RowCount = 5,
    };

    explicit TAntennaSetup(QWidget *parent);
    ~TAntennaSetup() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    bool HasSettingsChanged() const { return m_settingsChanged; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetOffsetLabels(const QString &receiver);

    bool m_settingsChanged = false;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
