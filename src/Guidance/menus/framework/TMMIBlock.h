#ifndef TMMIBLOCK_H
#define TMMIBLOCK_H

#include "TDashboardBlock.h"
#include "TMMIFunctionManager.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVector>

#include <array>

// The dashboard block that shows which function each hard key runs: per key its icon,
// the function's icon and, in the taller layouts, the function's short text. It follows
// the assignments at its next refresh after they change.
class TMMIBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    static constexpr int MaxKeys = 4;
    static constexpr int FirstSelectionParam = 13714;

    // manager: the registry whose functions are shown; the central controller's.
    explicit TMMIBlock(TMMIFunctionManager *manager = DefaultFunctionManager());
    ~TMMIBlock() override;

    void refreshData() override;
    int GetMinimumWidth() const override;
    int GetMaximumWidth() const override;
    void drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index) override;
    // The first section the operator has shown; 0 when none is.
    virtual int GetFirstSelectedSection() const;

    int GetKeyCount() const { return m_KeyCount; }
    QPixmap GetFunctionIcon(int key) const;
    QString GetFunctionText(int key) const;
    static QString KeyIconPath(int key);

    static TMMIFunctionManager *DefaultFunctionManager();

public slots:
    void OnMMIFunctionAssignmentAdded();
    void OnMMIFunctionAssignmentChanged();
    void OnMMIFunctionAssignmentRemoved();

private:
    const TMMIFunctionAssignment *AssignmentOf(int key) const;
    // The key's name, and the function's when asked and assigned.
    QString SectionName(int key, bool withFunction) const;

    int m_KeyCount;
    std::array<QPixmap, MaxKeys> m_KeyIcons;
    std::array<QPixmap, MaxKeys> m_KeyIcons34;
    std::array<QPixmap, MaxKeys> m_KeyIcons16;
    std::array<QPixmap, MaxKeys> m_FunctionIcons;
    std::array<QString, MaxKeys> m_FunctionTexts;
    bool m_AssignmentsLoaded = false;
    std::array<QString, MaxKeys> m_KeyModules;
    std::array<QString, MaxKeys> m_KeyFunctions;
    QVector<TMMIFunctionAssignment> m_Assignments;
    QPointer<TMMIFunctionManager> m_Manager;
};

#endif
