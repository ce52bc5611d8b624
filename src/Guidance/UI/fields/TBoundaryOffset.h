#ifndef TBOUNDARYOFFSET_H
#define TBOUNDARYOFFSET_H

#include "TTaskWindow.h"

#include <QPair>
#include <QString>
#include <QVector>

class TPropertyWidget;

// Where a boundary being recorded takes its points: the implement's left or right end
// with a sideways offset, at the vehicle or the implement's front or rear, and a
// fore-and-aft offset. Every change is written at once, so the recording point follows
// it; Cancel writes back the four settings found when the window opened. While the
// window is shown the maps show the recording point.
class TBoundaryOffset : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TBoundaryOffset(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;
    void ShowWindow(bool modal) override;

    TPropertyWidget *GetRecordingOffsetRow() const { return m_SideRow; }
    TPropertyWidget *GetAdditionalOffsetRow() const { return m_OffsetRow; }
    TPropertyWidget *GetRecordingPositionRow() const { return m_PositionRow; }
    // Built, loaded, restored and connected like the others, but not laid out.
    TPropertyWidget *GetAdditionalFrontOffsetRow() const { return m_FrontOffsetRow; }

public slots:
    void OnCancel() override;
    void ShowWindow() { ShowWindow(false); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnOffsetChanged();
    void OnAdditionalOffsetChanged();
    void OnOffsetPositionChanged();
    void OnAdditionalFrontOffsetChanged();

private:
    using TOptions = QVector<QPair<int, QString>>;

    TPropertyWidget *ListRow(const QString &name, const TOptions &options);
    TPropertyWidget *NumberRow(const QString &name);
    // The code of the row's chosen option; -1 for a value outside the options.
    static int ChosenCode(const TPropertyWidget *row, const TOptions &options);
    static int IndexOfCode(const TOptions &options, int code);

    TOptions m_SideOptions;
    TOptions m_PositionOptions;
    TPropertyWidget *m_SideRow;
    TPropertyWidget *m_OffsetRow;
    TPropertyWidget *m_PositionRow;
    TPropertyWidget *m_FrontOffsetRow;
    int m_SavedSide = 1;
    float m_SavedOffset = 0;
    int m_SavedPosition = 1;
    float m_SavedFrontOffset = 0;
};

#endif
