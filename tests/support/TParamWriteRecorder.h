#ifndef TPARAMWRITERECORDER_H
#define TPARAMWRITERECORDER_H

#include "TConfigManager.h"

#include <QObject>
#include <QPair>
#include <QVariant>
#include <QVector>

// Records each announced parameter change with the value the store holds when the
// listeners are told.
class TParamWriteRecorder : public QObject
{
    Q_OBJECT

public:
    QVector<QPair<int, QVariant>> writes;

    void Listen(TConfigManager &config, EParamID id)
    {
        config.ConnectParamChanged(id, this, SLOT(OnParamChanged(EParamID)));
    }

public slots:
    void OnParamChanged(EParamID id) { writes.append({id, ConfigManager->GetParam(id)}); }
};

#endif
