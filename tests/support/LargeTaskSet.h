#ifndef LARGE_TASK_SET_H
#define LARGE_TASK_SET_H

#include <QByteArray>

// A farm office's set of that many planned tasks as the console keeps it once imported,
// about a kilobyte a task: each on a field of its own with a boundary of 24 corners, a
// treatment zone and a device, a hundred tasks to a customer and twenty to a farm. At
// 58,975 tasks it is the 62 MB set the import takes at its bound.
inline QByteArray LargeTaskSet(int tasks)
{
    QByteArray set;
    set.reserve(tasks * 1100 + 1024);
    set += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"3\" "
           "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    const auto number = [](int value) { return QByteArray::number(value); };
    for (int customer = 1; customer <= tasks / 100 + 1; ++customer)
        set += "<CTR A=\"CTR" + number(customer) + "\" B=\"Customer " + number(customer) + "\"/>\n";
    for (int farm = 1; farm <= tasks / 20 + 1; ++farm)
        set += "<FRM A=\"FRM" + number(farm) + "\" B=\"Farm " + number(farm) + "\" I=\"CTR" + number(farm / 5 + 1)
               + "\"/>\n";
    for (int task = 1; task <= tasks; ++task) {
        set += "<PFD A=\"PFD" + number(task) + "\" C=\"Field " + number(task) + "\" D=\"120000\"><PLN A=\"1\"><LSG A=\"1\">";
        for (int corner = 0; corner < 24; ++corner)
            set += "<PNT A=\"2\" C=\"52." + number(100000 + task) + "\" D=\"5." + number(corner) + "\"/>";
        set += "</LSG></PLN></PFD>\n<TSK A=\"TSK" + number(task) + "\" B=\"Spraying " + number(task) + "\" C=\"CTR"
               + number(task / 100 + 1) + "\" D=\"FRM" + number(task / 20 + 1) + "\" E=\"PFD" + number(task)
               + "\" G=\"1\"><TZN A=\"1\"><PDV A=\"0006\" B=\"2000\"/></TZN><DAN A=\"DVC1\"/></TSK>\n";
    }
    return set + "</ISO11783_TaskData>\n";
}

#endif
