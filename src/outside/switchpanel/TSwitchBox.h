#ifndef TSWITCHBOX_H
#define TSWITCHBOX_H

#include "TWindow.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TAppUserLevels;
class TBaseECULogic;

// The virtual switch box: one switch on the screen for each section switch of each boom
// of the implement, worked by touch in place of a box of switches in the cab. A switch
// shows the colour of a section that is on or off. The console keeps the switch states
// in the boom's section-control interface and remembers them in its configuration, so
// they come back after a restart.
//
// The window is offered only while the implement's section switches are virtual and at
// least one boom has an interface and switches.
class TSwitchBox : public TWindow
{
    Q_OBJECT

public:
    TSwitchBox(QWidget *parent, TAppUserLevels *userLevels);

    // Where the boom interfaces are found, by boom number (0 to 5); one that answers
    // null leaves that boom out.
    using BoomSource = std::function<TBaseECULogic *(int boom)>;
    void SetBoomSource(BoomSource source) { m_BoomSource = std::move(source); }

    TAppUserLevels *GetUserLevels() const { return m_UserLevels; }
    bool IsOffered() const override;
    QString GetUnofferedReason() const override;
    void ShowWindow(bool restore) override;
    void Refresh() override;

    // The switch of the boom, as the operator's touch works it: its state flips in the
    // boom interface and in the remembered states. Nothing for a switch the boom has not.
    void ToggleSwitch(int boom, int index);
    // The switch's state, from the boom interface; off for a switch the boom has not.
    bool IsSwitchOn(int boom, int index) const;

    // The switches shown: "<boom name> <number>", "On" or "Off", the area and 1, tab
    // separated.
    Q_INVOKABLE QStringList ShownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SSwitch
    {
        int boom;
        int index;
        QRect area;
    };
    struct SBoomRow
    {
        int boom;
        QString name;
        QRect label;
    };

    // The booms whose switches are shown: an interface and at least one switch each.
    QVector<int> ShownBooms() const;
    TBaseECULogic *Boom(int boom) const;
    void LayOut();

    TAppUserLevels *m_UserLevels;
    BoomSource m_BoomSource;
    QVector<SBoomRow> m_Rows;
    QVector<SSwitch> m_Switches;
};

#endif
