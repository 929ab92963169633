/*
 * Keeps a malloc'd array of fields that add_field grows by one entry per call, each field placed
 * right after the one before it. Every lookup goes through field(), which clamps the index, and
 * the stream operations seek to a field's offset from the start of the file, then read or write
 * one item there.
 */
#include "RecordDesc.h"
#include <cstdlib>
#include <cstring>
#include "EventLog.h"

namespace {

void CopyName(char (&to)[32], const char* from)
{
    // strncpy leaves no terminator when the source has 31 or more characters, so the last byte is
    // set by hand.
    strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

}  // namespace

record_desc::record_desc(const char* name) : name(), count(0), fields(nullptr)
{
    set_name(name);
    // Starts from an allocated block so that add_field can always realloc it.
    fields = static_cast<record_field*>(malloc(0));
    if (fields == nullptr)
        ReportError("Error: malloc failed in record_desc::record_desc");
}

record_desc::~record_desc()
{
    free(fields);
}

record_desc& record_desc::set_name(const char* name)
{
    if (name != nullptr)
        CopyName(this->name, name);
    return *this;
}

int32_t record_desc::add_field(const char* name, int32_t size)
{
    // On failure realloc leaves the old block valid, so fields and count stay unchanged.
    void* grown = realloc(fields, sizeof(record_field) * (static_cast<size_t>(count) + 1));
    if (grown == nullptr) {
        ReportError("Error: realloc failed in record_desc::add_field");
        return -1;
    }
    fields = static_cast<record_field*>(grown);
    record_field& added = fields[count];
    memset(&added, 0, sizeof added);
    added.index = count;
    // Sizes 4, then 8, then 2 give offsets 0, 4 and 12.
    added.offset = count == 0 ? 0 : fields[count - 1].offset + fields[count - 1].size;
    added.size = size;
    CopyName(added.name, name != nullptr ? name : "");
    // Answers the new field's index, then counts it.
    return count++;
}

const record_field* record_desc::field(int32_t index) const
{
    if (count <= 0 || fields == nullptr)
        return nullptr;
    if (index < 0)
        index = 0;
    // With 3 fields, index 7 becomes 2 and index -1 becomes 0.
    if (index > count - 1)
        index = count - 1;
    return &fields[index];
}

record_field* record_desc::get_field(record_field* destination, int32_t index) const
{
    const record_field* source = field(index);
    if (source == nullptr)
        return nullptr;
    *destination = *source;
    return destination;
}

const char* record_desc::field_name(int32_t index) const
{
    const record_field* source = field(index);
    return source != nullptr ? source->name : "";
}

int32_t record_desc::field_offset(int32_t index) const
{
    const record_field* source = field(index);
    return source != nullptr ? source->offset : 0;
}

int32_t record_desc::field_size(int32_t index) const
{
    const record_field* source = field(index);
    return source != nullptr ? source->size : 0;
}

int record_desc::seek_field(FILE* stream, int32_t index) const
{
    const record_field* source = field(index);
    if (source == nullptr)
        return -1;
    return fseek(stream, source->offset, SEEK_SET);
}

int record_desc::read_field(FILE* stream, int32_t index, void* buffer, int32_t size) const
{
    if (size == 0)
        size = field_size(index);
    // A negative size, or a descriptor without fields, fails before anything is read.
    if (size <= 0 || seek_field(stream, index) != 0)
        return 0;
    // With one item of size bytes, fread answers 1 only when every byte arrived.
    return fread(buffer, static_cast<size_t>(size), 1, stream) == 1 ? 1 : 0;
}

int record_desc::write_field(FILE* stream, int32_t index, const void* buffer, int32_t size) const
{
    if (size == 0)
        size = field_size(index);
    if (size <= 0 || seek_field(stream, index) != 0)
        return 0;
    return fwrite(buffer, static_cast<size_t>(size), 1, stream) == 1 ? 1 : 0;
}
