#pragma once

#include "core/files/sharedfile.h"
#include "core/records/recordsread.h"

#include <QIODevice>
#include <QString>

namespace Talirex {

// A file read to be edited and written back. Only a missing or a whole file
// may simply be replaced; a damaged one holds more than was read, and an
// unreadable one (held by another program, or failing) gave nothing.
enum class EditedFileState { Missing, Whole, Damaged, Unreadable };
template<typename Record>
struct EditedFileRead {
    EditedFileState state = EditedFileState::Missing;
    RecordsRead<Record> read; // what could be read
    QString error; // why it is damaged or unreadable
};

template<typename Record>
EditedFileRead<Record> readFileForEditing(const QString &path,
                                          RecordsRead<Record> (*reader)(QIODevice &,
                                                                        const RecordSink<Record> &))
{
    EditedFileRead<Record> result;
    SharedFile file(path);
    switch (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead)) {
    case OpenOutcome::NotFound:
        return result;
    case OpenOutcome::SharingViolation:
    case OpenOutcome::Failed:
        result.state = EditedFileState::Unreadable;
        result.error = file.errorText();
        return result;
    case OpenOutcome::Opened:
        break;
    }
    result.read = reader(file.device(), {});
    if (file.device().error() != QFileDevice::NoError) {
        result.state = EditedFileState::Unreadable;
        result.error = file.device().errorString();
        result.read = {};
    } else if (!result.read.isWhole()) {
        result.state = EditedFileState::Damaged;
        result.error = result.read.reason;
    } else {
        result.state = EditedFileState::Whole;
    }
    return result;
}

} // namespace Talirex
