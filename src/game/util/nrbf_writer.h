#pragma once
// Writes MS-NRBF records one after another. The caller decides the records and their ids, in
// the order the standard serializer would: header, library, the root's class record and member
// values, then each referenced object in the order it was first referenced, then the end.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/util/nrbf.h"

namespace client::nrbf {

class Writer {
  public:
    explicit Writer(std::size_t reserve = 256) { out_.reserve(reserve); }

    void Header(std::int32_t rootId);
    void Library(std::int32_t id, std::string_view name);
    // The class record with its member names and types; its member values follow.
    void ClassWithMembersAndTypes(std::int32_t objectId, const ClassInfo& info);
    // An object of a class already written by ClassWithMembersAndTypes for object `metadataId`.
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    // A member value of a primitive Int32 member.
    void Int32(std::int32_t value);
    // A member value that refers to an object written later (or earlier).
    void MemberReference(std::int32_t id);
    void ObjectNull();
    // `count` consecutive null values (the one-byte form when it fits).
    void ObjectNullMultiple(std::int32_t count);
    void Int32Array(std::int32_t id, std::span<const std::int32_t> values);
    void MessageEnd();

    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void String(std::string_view s);

    std::vector<std::uint8_t> out_;
};

}  // namespace client::nrbf
