#ifndef PLUGINLOG_H
#define PLUGINLOG_H

#include <QString>

// Appends a line to the file that AGTERM_PLUGIN_LOG names; nothing without one.
void LogPluginCall(const QString &line);

#endif
