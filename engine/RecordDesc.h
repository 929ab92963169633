// record_desc: the layout of a fixed record at the start of a data file, a
// named list of named fields that follow one another without gaps, with reads
// and writes of one field of an open stream.
#pragma once
#include <cstdint>
#include <cstdio>

struct record_field {
    int32_t index;   // 0 for the first field
    int32_t offset;  // byte position from the start of the file
    int32_t size;    // length in bytes
    char name[32];
};

// Every operation that takes a field index takes one below 0 as 0 and one past
// the last field as the last field. A descriptor without fields has no field
// to fall back on: its names are empty, its offsets and sizes 0, get_field
// answers null and the stream operations fail.
class record_desc {
public:
    explicit record_desc(const char* name);
    ~record_desc();
    record_desc(const record_desc&) = delete;
    record_desc& operator=(const record_desc&) = delete;

    // Names keep at most 31 characters and their terminator; null keeps the
    // name as it is.
    record_desc& set_name(const char* name);
    // Appends a field after the last one; answers its index, or -1 (the
    // descriptor unchanged) when the array cannot grow.
    int32_t add_field(const char* name, int32_t size);
    int32_t get_count() const { return count; }
    record_field* get_fields() const { return fields; }
    record_field* get_field(record_field* destination, int32_t index) const;
    const char* field_name(int32_t index) const;
    int32_t field_offset(int32_t index) const;
    int32_t field_size(int32_t index) const;

    // fseek to the field from the start of the file; fseek's answer.
    int seek_field(FILE* stream, int32_t index) const;
    // One item of size bytes (0: the field's own size) at the field; 1 when it
    // was read or written whole, else 0.
    int read_field(FILE* stream, int32_t index, void* buffer, int32_t size = 0) const;
    int write_field(FILE* stream, int32_t index, const void* buffer, int32_t size = 0) const;

    char name[32];
    int32_t count;
    record_field* fields;

private:
    const record_field* field(int32_t index) const;
};
