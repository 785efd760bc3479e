/*
 * Turns a byte sequence into a Graph in one forward pass, then checks the links between its
 * objects. Run takes the header and then the top-level records up to the end record. An object's
 * members may hold further objects written in place, so ReadObject, ReadMembers and
 * ReadMemberValue call each other in a cycle. Classes and libraries are remembered by id because
 * later records refer back to them. A format error throws ParseError from wherever it is found,
 * and Read turns it into a message with the byte offset.
 */
#include "game/util/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace client::nrbf {
namespace {

// Thrown by Parser::Fail and caught in Read; the offset counts from the first byte of the input.
struct ParseError {
    std::size_t offset;
    std::string message;
};

std::string KindName(std::uint8_t kind) {
    // Indexed by the record's number, so the order must follow the values of RecordType: 9 gives
    // "member reference record", 18 is past the end and gives "unknown record kind 18".
    static const char* const kNames[] = {"header",
                                         "class with id",
                                         "system class with members",
                                         "class with members",
                                         "system class with members and types",
                                         "class with members and types",
                                         "object string",
                                         "array",
                                         "typed primitive",
                                         "member reference",
                                         "object null",
                                         "message end",
                                         "library",
                                         "object null multiple 256",
                                         "object null multiple",
                                         "primitive array",
                                         "object array",
                                         "string array"};
    if (kind < std::size(kNames)) return std::string(kNames[kind]) + " record";
    return "unknown record kind " + std::to_string(kind);
}

// Good for one Run, which moves the graph out. It only views the input, so the bytes must outlive
// it. `pos_` never passes the end of the data because a length check comes before each advance;
// Left relies on that, as its subtraction is unsigned.
class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes) {}

    Graph Run() {
        if (data_.empty()) Fail(0, "the file is empty");
        ReadHeader();
        for (;;) {
            // Kept from before the kind byte is consumed, so that errors point at the start of the
            // record.
            const std::size_t at = pos_;
            const std::uint8_t kind = Byte();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::MessageEnd:
                    // References may point forward to objects that come later, so they can be
                    // checked only once the end record is reached.
                    Resolve();
                    return std::move(graph_);
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::ClassWithId:
                case RecordType::ArraySinglePrimitive:
                    // The returned id is not needed here: a top-level object is reached through
                    // the graph, not through a member.
                    ReadObject(static_cast<RecordType>(kind), at, 0);
                    break;
                default:
                    Fail(at, KindName(kind) + " where an object or the end was expected");
            }
        }
    }

  private:
    [[noreturn]] void Fail(std::size_t at, std::string message) { throw ParseError{at, std::move(message)}; }

    std::size_t Left() const { return data_.size() - pos_; }

    // Checks only and does not advance, so a caller can test a whole block once and then read it
    // without further checks.
    void Need(std::size_t n, const char* what) {
        if (Left() < n) Fail(pos_, std::string("the file ends inside ") + what);
    }

    std::uint8_t Byte() {
        if (Left() < 1) Fail(pos_, "the file ends before the end record");
        return data_[pos_++];
    }

    std::int32_t Int32(const char* what = "a number") {
        Need(4, what);
        std::uint32_t u = 0;
        // Puts the bytes together lowest first, whatever the machine's own order: 05 01 00 00
        // gives 5 + 256 = 261, and FF FF FF FF becomes -1 in the final cast. The shifts are done
        // unsigned so that the top byte cannot overflow a signed value.
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }

    // A count that must fit both a limit and the bytes left, each item taking at least
    // `bytesEach` bytes.
    std::size_t Count(const char* what, std::size_t limit, std::size_t bytesEach) {
        const std::size_t at = pos_;
        const std::int32_t n = Int32(what);
        if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        const auto count = static_cast<std::size_t>(n);
        if (count > limit)
            Fail(at, std::string(what) + " " + std::to_string(count) + " is above the limit of " +
                         std::to_string(limit));
        // Dividing the bytes left avoids a product that could overflow. With 10 bytes left and 4
        // per item, 10 / 4 = 2, so a count of 3 is refused. Callers rely on this check to size
        // their vectors before reading the items.
        if (count > Left() / bytesEach)
            Fail(at, std::string(what) + " " + std::to_string(count) + " does not fit in the " +
                         std::to_string(Left()) + " bytes left");
        return count;
    }

    // A length-prefixed string: the length in 7-bit groups (at most five), then UTF-8 bytes.
    std::string String(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            Need(1, what);
            const std::uint8_t b = data_[pos_++];
            if (i == 4 && (b & 0x80))
                Fail(at, std::string("the length of ") + what + " is longer than five bytes");
            // The fifth byte supplies bits 28 and up; a value of at most 7 keeps the length within
            // 31 bits.
            if (i == 4 && b > 0x07) Fail(at, std::string("the length of ") + what + " is above 2^31");
            // Low groups come first: AC 02 gives 44 + (2 << 7) = 300.
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > kMaxStringBytes)
            Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes is above the limit of " +
                         std::to_string(kMaxStringBytes));
        if (length > Left())
            Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes does not fit in the " +
                         std::to_string(Left()) + " bytes left");
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Draws on one budget for the whole input. A class definition spends its member count and each
    // instance spends it again, so a class of 3 members with two instances costs 9. The input's
    // size alone does not bound the values, because a run of nulls covers many members in a few
    // bytes. The comparison must come before the subtraction, which is unsigned and would wrap.
    void SpendMembers(std::size_t count, std::size_t at) {
        if (count > membersLeft_)
            Fail(at, "more than " + std::to_string(kMaxMembersTotal) + " members and member values in all");
        membersLeft_ -= count;
    }

    void ReadHeader() {
        const std::uint8_t kind = Byte();
        if (kind != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail(0, "not a serialized object graph: it starts with " + KindName(kind) + ", not a header");
        // Only stored here; whether that object exists is checked in Resolve.
        graph_.rootId = Int32("the header");
        Int32("the header");  // header id: -1 from the serializer, other values from remoting
        const std::size_t versionAt = pos_;
        const std::int32_t major = Int32("the header");
        const std::int32_t minor = Int32("the header");
        if (major != kMajorVersion || minor != kMinorVersion)
            Fail(versionAt,
                 "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }

    void ReadLibrary() {
        // The caller has already consumed the kind byte, so the record starts one byte back.
        const std::size_t at = pos_ - 1;
        if (graph_.libraries.size() >= kMaxObjects)
            Fail(at, "more than " + std::to_string(kMaxObjects) + " libraries");
        Library lib;
        lib.id = Int32("a library record");
        lib.name = String("a library name");
        // The size before the push is the position the library is about to take; emplace reports
        // false when the id is already there.
        if (!libraries_.emplace(lib.id, graph_.libraries.size()).second)
            Fail(at, "library id " + std::to_string(lib.id) + " is defined twice");
        graph_.libraries.push_back(std::move(lib));
    }

    // Reads the extra data that follows for a member's type; the caller must have set `binaryType`
    // first. Int32 types carry one byte, a class carries its name and library id.
    void ReadMemberType(MemberType& t, const std::string& member) {
        const std::size_t at = pos_;
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = static_cast<PrimitiveType>(Byte());
                if (t.primitive != PrimitiveType::Int32)
                    Fail(at, "member '" + member + "' has primitive type " +
                                 std::to_string(static_cast<int>(t.primitive)) + "; only Int32 is supported");
                return;
            case BinaryType::Class:
                t.className = String("a member's class name");
                t.libraryId = Int32("a member's class library");
                return;
            case BinaryType::SystemClass:
                // The name is read and dropped before the type is refused, so input that ends
                // inside it is reported as cut short instead.
                String("a member's class name");
                [[fallthrough]];
            default:
                Fail(at, "member '" + member + "' has binary type " +
                             std::to_string(static_cast<int>(t.binaryType)) +
                             "; only Int32, Int32 arrays and classes are supported");
        }
    }

    // The record holds all member names, then all type bytes, then the extra data of each type,
    // then the library id. That is why there are three loops that must stay separate and in this
    // order. Returns the position of the new class in the graph.
    int ReadClassInfo(std::int32_t objectId, std::size_t at) {
        ClassInfo info;
        info.name = String("a class name");
        // Each member takes at least 2 bytes: the length byte of its name and its type byte.
        const std::size_t count = Count("the member count", kMaxMembers, 2);
        SpendMembers(count, at);
        info.memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info.memberNames.push_back(String("a member name"));
        // Covers all the type bytes at once; the loop below reads them without checking again.
        Need(count, "the member types");
        info.memberTypes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = data_[pos_++];
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                Fail(pos_ - 1,
                     "member '" + info.memberNames[i] + "' has unknown binary type " + std::to_string(b));
            info.memberTypes[i].binaryType = static_cast<BinaryType>(b);
        }
        for (std::size_t i = 0; i < count; ++i) ReadMemberType(info.memberTypes[i], info.memberNames[i]);
        const std::size_t libAt = pos_;
        info.libraryId = Int32("a class record");
        if (!libraries_.count(info.libraryId))
            Fail(libAt, "class " + info.name + " names library " + std::to_string(info.libraryId) +
                            ", which was not defined before it");
        const int index = static_cast<int>(graph_.classes.size());
        // Filed under the id of the object that defines the class, since that is what a
        // ClassWithId record names. This happens before the object's members are read, so an
        // object nested in them can already reuse the class, as a list node holding the next node
        // does.
        if (!classRecords_.emplace(objectId, index).second)
            Fail(at, "object id " + std::to_string(objectId) + " is defined twice");
        graph_.classes.push_back(std::move(info));
        return index;
    }

    // Reads the record of one object (its kind byte already read at `at`) and its members.
    std::int32_t ReadObject(RecordType kind, std::size_t at, int depth) {
        if (graph_.objects.size() >= kMaxObjects)
            Fail(at, "more than " + std::to_string(kMaxObjects) + " objects");
        Object object;
        object.id = Int32("an object record");
        if (kind == RecordType::ArraySinglePrimitive) {
            const std::size_t length = Count("the array length", kMaxArrayLength, 4);
            const std::size_t typeAt = pos_;
            const std::uint8_t type = Byte();
            if (type != static_cast<std::uint8_t>(PrimitiveType::Int32))
                Fail(typeAt, "array of primitive type " + std::to_string(type) + "; only Int32 is supported");
            // Count made its check before the type byte was consumed, so the length is tested
            // again. A length of 2 with 8 bytes left passes there, but only 7 remain here and it
            // fails.
            Need(length * 4, "an array");
            object.ints.resize(length);
            if constexpr (std::endian::native == std::endian::little) {
                // An empty vector may give a null pointer, which memcpy must not get even for zero
                // bytes.
                if (length) std::memcpy(object.ints.data(), data_.data() + pos_, length * 4);
                pos_ += length * 4;
            } else {
                for (std::size_t i = 0; i < length; ++i) object.ints[i] = Int32();
            }
        } else if (kind == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = Int32("a class record");
            auto it = classRecords_.find(metadataId);
            if (it == classRecords_.end())
                Fail(metaAt, "object " + std::to_string(object.id) + " reuses the class of object " +
                                 std::to_string(metadataId) + ", which has not come before it");
            // The layout comes from the earlier record; only the member values follow in this one.
            object.classIndex = it->second;
            object.members = ReadMembers(object.classIndex, depth);
        } else {
            object.classIndex = ReadClassInfo(object.id, at);
            object.members = ReadMembers(object.classIndex, depth);
        }
        const std::int32_t id = object.id;
        // Stored after its members are read, so nested objects come first: object 1 holding a new
        // object 2 in place ends up second. Positions therefore follow neither the ids nor the
        // order of the records, and lookups go through the index.
        graph_.objects.push_back(std::move(object));
        return id;
    }

    // Reads one value for each member of the class, in declared order. `depth` is the nesting
    // level of the object that owns the members.
    std::vector<Value> ReadMembers(int classIndex, int depth) {
        const std::size_t count = graph_.classes[static_cast<std::size_t>(classIndex)].memberTypes.size();
        SpendMembers(count, pos_);
        std::vector<Value> values(count);
        std::int64_t pendingNulls = 0;  // left of a run of nulls that covers several members
        for (std::size_t i = 0; i < count; ++i) {
            // Index again each time: nested objects may add classes and move the vector.
            const BinaryType type =
                graph_.classes[static_cast<std::size_t>(classIndex)].memberTypes[i].binaryType;
            // An Int32 member is written as its bare four bytes with no record kind before them,
            // so the declared type decides how to read on.
            if (type == BinaryType::Primitive) {
                if (pendingNulls > 0) Fail(pos_, "a run of nulls covers an Int32 member");
                values[i] = {Value::Kind::Int32, Int32("a member value")};
            } else if (pendingNulls > 0) {
                // No bytes are read for this member; its value stays the default, Null.
                --pendingNulls;
            } else {
                values[i] = ReadMemberValue(depth, pendingNulls);
            }
        }
        // A run may not reach past this object into the members of the enclosing one.
        if (pendingNulls > 0) Fail(pos_, "a run of nulls is longer than the members left");
        return values;
    }

    Value ReadMemberValue(int depth, std::int64_t& pendingNulls) {
        // Goes round again only after a library record, which is not a value itself; every other
        // kind returns or fails.
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t kind = Byte();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();  // the serializer puts a library just before its first use
                    continue;
                case RecordType::MemberReference:
                    return {Value::Kind::Reference, Int32("a member reference")};
                case RecordType::ObjectNull:
                    return {};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    const std::int64_t n =
                        kind == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                            ? Byte()
                            : Int32("a run of nulls");
                    if (n < 1) Fail(at, "a run of " + std::to_string(n) + " nulls");
                    // The current member takes the first null. For a run of 3, this call returns
                    // one and leaves 2, which ReadMembers uses up on the next two members without
                    // calling here.
                    pendingNulls = n - 1;
                    return {};
                }
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::ClassWithId:
                case RecordType::ArraySinglePrimitive:
                    // Each level of nesting adds calls to the stack, so the limit keeps the
                    // recursion bounded. Top-level objects have depth 0.
                    if (depth >= kMaxNesting)
                        Fail(at, "objects nested more than " + std::to_string(kMaxNesting) + " deep");
                    // An object written in place gives the same value as a reference to one
                    // elsewhere, so users of the graph need not tell them apart.
                    return {Value::Kind::Reference, ReadObject(static_cast<RecordType>(kind), at, depth + 1)};
                default:
                    Fail(at, KindName(kind) + " where a member value was expected");
            }
        }
    }

    // Ids are unique, the root exists, and every reference names an object of the kind its
    // member declares.
    void Resolve() {
        // Graph::Find searches this index, so it must be filled and sorted before the first call
        // to Root or Find below.
        auto& index = graph_.index;
        index.reserve(graph_.objects.size());
        for (std::size_t i = 0; i < graph_.objects.size(); ++i) index.emplace_back(graph_.objects[i].id, i);
        // Pairs sort by id first, which puts equal ids side by side for the loop that follows.
        std::sort(index.begin(), index.end());
        for (std::size_t i = 1; i < index.size(); ++i)
            if (index[i].first == index[i - 1].first)
                Fail(pos_ - 1, "object id " + std::to_string(index[i].first) + " is defined twice");
        // The end record's kind byte was the last one read, so `pos_ - 1` points at it; errors
        // about the graph as a whole are reported there.
        if (!graph_.Root())
            Fail(pos_ - 1, "the root object " + std::to_string(graph_.rootId) + " is missing");
        for (const Object& object : graph_.objects) {
            if (object.IsInt32Array()) continue;
            const ClassInfo& info = graph_.classes[static_cast<std::size_t>(object.classIndex)];
            for (std::size_t i = 0; i < object.members.size(); ++i) {
                const Value& v = object.members[i];
                if (v.kind != Value::Kind::Reference) continue;
                const Object* target = graph_.Find(v.number);
                const std::string where =
                    "member '" + info.memberNames[i] + "' of object " + std::to_string(object.id);
                if (!target)
                    Fail(pos_ - 1,
                         where + " refers to object " + std::to_string(v.number) + ", which is missing");
                // Int32 members never hold a reference, so a member reaching this line is declared
                // either as an array or as a class.
                const bool wantArray = info.memberTypes[i].binaryType == BinaryType::PrimitiveArray;
                if (target->IsInt32Array() != wantArray)
                    Fail(pos_ - 1, where + " refers to object " + std::to_string(v.number) + ", which is " +
                                       (wantArray ? "not an Int32 array" : "an array, not a class instance"));
            }
        }
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t membersLeft_ = kMaxMembersTotal;
    Graph graph_;
    // Holds an index and not a pointer, because the vector of classes may move as it grows.
    std::unordered_map<std::int32_t, int> classRecords_;       // object id -> class index
    std::unordered_map<std::int32_t, std::size_t> libraries_;  // library id -> position
};

}  // namespace

// The graph is assigned only when the whole input was read and resolved. After a ParseError the
// partly built one goes away with the parser, and only the error text is set.
ReadResult Read(std::span<const std::uint8_t> bytes) {
    ReadResult result;
    try {
        result.graph = Parser(bytes).Run();
        result.ok = true;
    } catch (const ParseError& e) {
        result.error = "at byte " + std::to_string(e.offset) + ": " + e.message;
    }
    return result;
}

}  // namespace client::nrbf
