#ifndef TASK_DATA_SUMMARY_H
#define TASK_DATA_SUMMARY_H

#include "Task.h"

#include <QChar>
#include <QString>

namespace TC::Task_data::Elements::Enhanced {

// A view of a whole task data for a report.
class Task_data
{
public:
    explicit Task_data(const Client::Task_data &root) : m_Root(root) {}

    // Writes the file name (a plain name) in folder: a header, then one line per task
    // with its customer, farm, partfield, the partfield's area in hectares, its status
    // and the number of its time logs, allocations and treatment zones. False when
    // nothing was written.
    bool write_csv_summary(const QString &folder, QChar separator, QChar decimal, const QString &name) const;

private:
    Client::Task_data m_Root;
};

} // namespace TC::Task_data::Elements::Enhanced

#endif
