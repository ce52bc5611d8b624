#ifndef COORDINATORMESSAGE_H
#define COORDINATORMESSAGE_H

#include <QtGlobal>

class TQueue;

// One message of a coordinator queue, in the host's byte order: the message family,
// the message within it and an optional payload copied verbatim.
struct CoordinatorMessage
{
    // Payloads of this size or more are refused before the queue is asked.
    static constexpr int MaxPayload = 100;
    // Domain and type in front of the payload.
    static constexpr int HeaderSize = 4;

    // The families of the coordinator scheme and the messages within them. No sender
    // attaches a payload: the handlers read what they need when they run.
    enum : quint16 {
        ControlDomain = 0, // quit
        GPSDomain = 1,     // epoch complete, reference point set
        JobDomain = 3,     // guidance settings; job restores, stores and exports
        DisplayDomain = 4, // day/night display mode
        FieldDomain = 5,   // field boundaries
    };
    enum : quint16 {
        QuitType = 0,                      // control
        EpochType = 1,                     // GPS
        ReferenceType = 2,                 // GPS
        SettingsChangedType = 1,           // job (guidance settings), display (day/night mode)
        RestoreABLineType = 2,             // job
        RestorePivotType = 3,              // job
        RestoreCurveType = 4,              // job
        RestoreCoverageType = 5,           // job
        ExportJobType = 6,                 // job
        StoreJobInformationType = 7,       // job
        ExportPlanningRecordType = 8,      // job
        ExportDataExchangeType = 9,        // job
        RestoreGuidanceShapefileType = 10, // job
        LoadJobBasedMapsType = 11,         // job: coverage loaded, rebuild the maps from per-point data
        ExportMultipleJobsType = 12,       // job
        RestoreBoundaryType = 2,           // field
    };

    quint16 messageDomain = 0;
    quint16 messageType = 0;
    char payload[MaxPayload] = {};

    // The first and the second 16-bit word of a received message.
    static quint16 GetMessageDomain(const quint16 *message) { return message[0]; }
    static quint16 GetMessageType(const quint16 *message) { return message[1]; }
};

// Status codes beyond the queue's own.
enum : unsigned int {
    PostNoQueue = 32,
    PostPayloadTooLarge = 64,
};

// Sends (domain, type, payload) to the queue: PostPayloadTooLarge for a payload of
// MaxPayload bytes or more (or a negative length), PostNoQueue without a queue,
// otherwise the queue's answer to the send with the given time-out.
unsigned int PostQueueMessage(quint16 messageDomain, quint16 messageType, TQueue *queue, const void *payload,
                              int payloadLength, unsigned int timeout);

// The same for the queue of that id; 2 when there is none.
unsigned int PostQueueMessageTo(quint16 messageDomain, quint16 messageType, unsigned int queueId,
                                const void *payload, int payloadLength, unsigned int timeout);

#endif
