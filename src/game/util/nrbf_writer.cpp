/*
 * Builds the stream in one byte buffer, out_, which only grows as records are added. Each record
 * starts with its type byte, followed by its fields, and nothing is padded or patched later.
 * Order, ids and counts are not checked here, so the caller must issue the calls in stream order.
 * Int32 serves both as a field inside records and as a bare member value, which has no type byte.
 */
#include "game/util/nrbf_writer.h"

#include <bit>
#include <cstring>

namespace client::nrbf {

void Writer::Header(std::int32_t rootId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(kHeaderId);
    Int32(kMajorVersion);
    Int32(kMinorVersion);
}

void Writer::Library(std::int32_t id, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(id);
    String(name);
}

void Writer::ClassWithMembersAndTypes(std::int32_t objectId, const ClassInfo& info) {
    Record(RecordType::ClassWithMembersAndTypes);
    Int32(objectId);
    String(info.name);
    // This one count covers names and types alike, so memberNames and memberTypes must have the
    // same length and order.
    Int32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const std::string& name : info.memberNames) String(name);
    for (const MemberType& t : info.memberTypes) Byte(static_cast<std::uint8_t>(t.binaryType));
    // The type bytes of all members come before any extra type information, so these two loops
    // cannot be merged.
    for (const MemberType& t : info.memberTypes) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class:
                String(t.className);
                Int32(t.libraryId);
                break;
            default:
                break;  // the other kinds carry no extra information
        }
    }
    Int32(info.libraryId);
}

void Writer::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void Writer::Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Low byte first on any machine: 300 goes out as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
}

void Writer::MemberReference(std::int32_t id) {
    Record(RecordType::MemberReference);
    Int32(id);
}

void Writer::ObjectNull() {
    Record(RecordType::ObjectNull);
}

void Writer::ObjectNullMultiple(std::int32_t count) {
    // 255 nulls take two bytes here, 256 take five below. A negative count also takes the wide
    // form, as one byte would cut it.
    if (count >= 0 && count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void Writer::Int32Array(std::int32_t id, std::span<const std::int32_t> values) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(static_cast<std::int32_t>(values.size()));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    // On a little-endian machine the values already lie in memory as the stream needs them, so
    // they are copied as one block.
    if constexpr (std::endian::native == std::endian::little) {
        const std::size_t at = out_.size();
        out_.resize(at + values.size() * sizeof(std::int32_t));
        // An empty span may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!values.empty())
            std::memcpy(out_.data() + at, values.data(), values.size() * sizeof(std::int32_t));
    } else {
        for (std::int32_t v : values) Int32(v);
    }
}

void Writer::MessageEnd() {
    Record(RecordType::MessageEnd);
}

// A length-prefixed string: the byte length in 7-bit groups, low group first, then UTF-8.
void Writer::String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes its length byte 0. A length of
    // 300 gives AC 02: the low seven bits with the continue bit set, then 2.
    do {
        std::uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        Byte(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
}

}  // namespace client::nrbf
