/*
 * Turns the bytes of a serialized object graph into a Graph, or into an error message with the
 * byte offset where reading stopped. Read runs a Parser, which checks the header and then takes
 * records one after another until the end record. Objects nested in members or array elements are
 * read by recursion but stored flat, with their ids as references. References may point forward,
 * so Resolve checks them once the end record is reached. Any failure throws ParseError, which Read
 * catches, so a partly filled graph is not handed out.
 */
#include "game/util/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace client::nrbf {
namespace {

// Thrown by Parser::Fail and caught in Read; the offset counts from the start of the input.
struct ParseError {
    std::size_t offset;
    std::string message;
};

std::string KindName(std::uint8_t kind) {
    // Indexed by the record's code, so the order must follow RecordType: 9 gives "member reference
    // record", while 18 lies past the table and gives "unknown record kind 18".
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

bool IsObjectRecord(std::uint8_t kind) {
    // These are the records that begin with an object id, which ReadObject relies on when it reads
    // one before looking at the kind. A byte outside the enum is a valid value of its underlying
    // type and falls to the default.
    switch (static_cast<RecordType>(kind)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// The primitive types a value may have (Null and String only name kinds of records).
bool IsValuePrimitive(std::uint8_t type) {
    // Code 4 is a gap in PrimitiveType between Char and Decimal, so the range test alone would let
    // it through.
    return type >= static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
           type <= static_cast<std::uint8_t>(PrimitiveType::UInt64) && type != 4;
}

// The fewest bytes one value of the type takes.
std::size_t PrimitiveSize(PrimitiveType type) {
    // Used to check an element count against the bytes left before reading, and by Primitive as
    // the exact size of the fixed-size types.
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:  // Boolean, Byte, SByte; a Char (UTF-8) and a Decimal (a string) take one or more
            return 1;
    }
}

// Good for one Run, which moves the graph out. pos_ only grows and never passes the end of data_,
// because every step forward is preceded by a check against Left.
class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes) {}

    Graph Run() {
        if (data_.empty()) Fail(0, "the file is empty");
        ReadHeader();
        // The loop ends at the end record or by an exception: when the bytes run out first, Byte
        // fails.
        for (;;) {
            // Taken before the kind byte is read, so that errors point at the start of the record.
            const std::size_t at = pos_;
            const std::uint8_t kind = Byte();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::MessageEnd:
                    // Only now are all objects known, so a reference to one defined later can be
                    // checked.
                    Resolve();
                    // graph_ is a member, so without the move the whole graph would be copied.
                    return std::move(graph_);
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                default:
                    // Nulls, references and typed primitives are values inside an object and are
                    // refused at the top level.
                    if (!IsObjectRecord(kind)) Fail(at, KindName(kind) + " where an object or the end was expected");
                    ReadObject(static_cast<RecordType>(kind), at, 0);
            }
        }
    }

  private:
    [[noreturn]] void Fail(std::size_t at, std::string message) { throw ParseError{at, std::move(message)}; }

    // Cannot wrap below zero as long as pos_ stays within data_.
    std::size_t Left() const { return data_.size() - pos_; }

    void Need(std::size_t n, const char* what) {
        // Comparing with the bytes left, rather than adding n to pos_, avoids an overflow for a
        // large n.
        if (Left() < n) Fail(pos_, std::string("the file ends inside ") + what);
    }

    std::uint8_t Byte() {
        if (Left() < 1) Fail(pos_, "the file ends before the end record");
        return data_[pos_++];
    }

    std::int32_t Int32(const char* what = "a number") {
        Need(4, what);
        std::uint32_t u = 0;
        // Lowest byte first, whatever the machine's own order: 2C 01 00 00 gives 44 + 256 = 300.
        // The sum is built unsigned so that the top byte can be shifted into the sign bit.
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }

    // A count that must fit both a limit and the bytes left, each item taking at least
    // `bytesEach` bytes (0: items may take none, as a run of nulls covers many array elements).
    std::size_t Count(const char* what, std::size_t limit, std::size_t bytesEach) {
        // Kept so that an error names the place of the count, not the byte after it.
        const std::size_t at = pos_;
        const std::int32_t n = Int32(what);
        if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        const auto count = static_cast<std::size_t>(n);
        if (count > limit)
            Fail(at, std::string(what) + " " + std::to_string(count) + " is above the limit of " +
                         std::to_string(limit));
        // Dividing avoids the overflow a product could have. With 39 bytes left and 4 for each
        // item, at most 9 fit, so a count of 10 fails here, before the caller reserves memory for
        // it.
        if (bytesEach && count > Left() / bytesEach)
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
            // Four groups give 28 bits, so the fifth byte may add only three more to stay within
            // 31. It must also be the last one.
            if (i == 4 && (b & 0x80))
                Fail(at, std::string("the length of ") + what + " is longer than five bytes");
            if (i == 4 && b > 0x07) Fail(at, std::string("the length of ") + what + " is above 2^31");
            // The lowest group comes first: AC 02 gives 44 + (2 << 7) = 300. A clear top bit marks
            // the last byte.
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Both checks come before the string is built, so a wrong length cannot cause a large
        // allocation.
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

    // One budget for the whole input, charged for the members a class declares and again for the
    // values of each instance. A class of 3 members costs 6 with its first object and 3 for each
    // later one. This bounds memory where the bytes left do not, since a short run of nulls can
    // stand for many values.
    void SpendMembers(std::size_t count, std::size_t at) {
        if (count > membersLeft_)
            Fail(at, "more than " + std::to_string(kMaxMembersTotal) + " members and member values in all");
        membersLeft_ -= count;
    }

    void ReadHeader() {
        const std::uint8_t kind = Byte();
        if (kind != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail(0, "not a serialized object graph: it starts with " + KindName(kind) + ", not a header");
        // Only kept here; the root's own record comes later, and Resolve checks that it exists.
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
        // The caller has already read the kind byte, so the record began one byte back.
        const std::size_t at = pos_ - 1;
        if (graph_.libraries.size() >= kMaxObjects)
            Fail(at, "more than " + std::to_string(kMaxObjects) + " libraries");
        Library lib;
        lib.id = Int32("a library record");
        lib.name = String("a library name");
        // The size before push_back is the position the library is about to take. A second
        // definition of the same id is refused rather than replacing the first.
        if (!libraries_.emplace(lib.id, graph_.libraries.size()).second)
            Fail(at, "library id " + std::to_string(lib.id) + " is defined twice");
        graph_.libraries.push_back(std::move(lib));
    }

    PrimitiveType ValuePrimitive(const std::string& what) {
        const std::size_t at = pos_;
        const std::uint8_t b = Byte();
        if (!IsValuePrimitive(b)) Fail(at, what + " has unknown primitive type " + std::to_string(b));
        return static_cast<PrimitiveType>(b);
    }

    // The extra information that follows a binary type, in a class record or an array record.
    void ReadMemberType(MemberType& t, const std::string& member) {
        // Reads exactly what the binary type calls for. Taking a field too many or too few would
        // shift every later read.
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = ValuePrimitive("member '" + member + "'");
                return;
            case BinaryType::Class:
                t.className = String("a member's class name");
                t.libraryId = Int32("a member's class library");
                return;
            case BinaryType::SystemClass:
                t.className = String("a member's class name");
                return;
            default:  // String, Object, ObjectArray, StringArray: nothing more
                return;
        }
    }

    // One primitive value: an Int32 as its number; any other is read past.
    Value Primitive(PrimitiveType type) {
        const std::size_t at = pos_;
        switch (type) {
            case PrimitiveType::Int32:
                return {Value::Kind::Int32, Int32("a member value")};
            case PrimitiveType::Decimal:
                // A Decimal is stored as length-prefixed text, so String finds its end; the text
                // is dropped.
                String("a decimal");
                return {Value::Kind::Other, 0};
            case PrimitiveType::Char: {  // one UTF-8 sequence: its first byte says how long
                const std::uint8_t lead = Byte();
                std::size_t more = 0;
                // Bytes 80 to BF only continue a sequence and F8 upward start none, so neither can
                // come first. A lead of E2 means two more bytes, three in all.
                if (lead >= 0xf8 || (lead >= 0x80 && lead < 0xc0)) Fail(at, "a character that is not UTF-8");
                if (lead >= 0xf0)
                    more = 3;
                else if (lead >= 0xe0)
                    more = 2;
                else if (lead >= 0xc0)
                    more = 1;
                Need(more, "a character");
                pos_ += more;
                return {Value::Kind::Other, 0};
            }
            default: {
                // Char and Decimal have their own cases above, so the size is exact here and not
                // just a minimum.
                const std::size_t size = PrimitiveSize(type);
                Need(size, "a member value");
                pos_ += size;
                return {Value::Kind::Other, 0};
            }
        }
    }

    BinaryType ReadBinaryType(const std::string& what) {
        const std::size_t at = pos_;
        const std::uint8_t b = Byte();
        // The codes run from 0 to PrimitiveArray without a gap, so one comparison is enough.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail(at, what + " has unknown binary type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // A class record's own part. Without types (the serializer's shorter form) every member's value
    // is a record of its own, as for a member of type Object; a system class names no library.
    int ReadClassInfo(std::int32_t objectId, std::size_t at, bool withTypes, bool system) {
        ClassInfo info;
        info.name = String("a class name");
        // A member name takes at least its length byte, hence one byte each.
        const std::size_t count = Count("the member count", kMaxMembers, 1);
        SpendMembers(count, at);
        info.memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info.memberNames.push_back(String("a member name"));
        // Type Object stands for the form without types: ReadMembers then expects a record for
        // each value, and WrongTarget accepts any object.
        info.memberTypes.resize(count, MemberType{BinaryType::Object, PrimitiveType::Int32, {}, 0});
        if (withTypes) {
            for (std::size_t i = 0; i < count; ++i)
                info.memberTypes[i].binaryType = ReadBinaryType("member '" + info.memberNames[i] + "'");
            // A separate loop, because the format puts the type bytes of all members first and
            // their extra information after them, in the same order.
            for (std::size_t i = 0; i < count; ++i) ReadMemberType(info.memberTypes[i], info.memberNames[i]);
        }
        if (!system) {
            const std::size_t libAt = pos_;
            info.libraryId = Int32("a class record");
            // The library record must come before the class. The one read by ReadMemberValue ahead
            // of a nested object meets this.
            if (!libraries_.count(info.libraryId))
                Fail(libAt, "class " + info.name + " names library " + std::to_string(info.libraryId) +
                                ", which was not defined before it");
        }
        const int index = static_cast<int>(graph_.classes.size());
        // Keyed by the id of the object that carried the class, as ClassWithId names a class that
        // way. The entry exists before the object's members are read, so a nested object, such as
        // the next node of a list, can already reuse the class.
        if (!classRecords_.emplace(objectId, index).second)
            Fail(at, "object id " + std::to_string(objectId) + " is defined twice");
        graph_.classes.push_back(std::move(info));
        return index;
    }

    // Reads the record of one object (its kind byte already read at `at`) and its members.
    std::int32_t ReadObject(RecordType kind, std::size_t at, int depth) {
        if (graph_.objects.size() >= kMaxObjects)
            Fail(at, "more than " + std::to_string(kMaxObjects) + " objects");
        // Built as a local, because reading its members can add nested objects to graph_.objects
        // and move that vector.
        Object object;
        object.id = Int32("an object record");
        switch (kind) {
            case RecordType::ArraySinglePrimitive:
                ReadPrimitiveArray(object);
                break;
            case RecordType::ClassWithId: {
                const std::size_t metaAt = pos_;
                const std::int32_t metadataId = Int32("a class record");
                // An object 5 with metadata id 1 has the class that came with object 1; no names
                // or types are repeated, only values follow.
                auto it = classRecords_.find(metadataId);
                if (it == classRecords_.end())
                    Fail(metaAt, "object " + std::to_string(object.id) + " reuses the class of object " +
                                     std::to_string(metadataId) + ", which has not come before it");
                object.shape = Object::Shape::Instance;
                object.classIndex = it->second;
                object.members = ReadMembers(object.classIndex, depth);
                break;
            }
            case RecordType::BinaryObjectString:
                object.shape = Object::Shape::String;
                String("a string");
                break;
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                object.shape = Object::Shape::OtherArray;
                // No minimum size per element, since a single record can stand for a long run of
                // nulls.
                ReadElements(object, Count("the array length", kMaxArrayLength, 0), depth);
                break;
            case RecordType::BinaryArray:
                ReadBinaryArray(object, depth);
                break;
            // Both callers test IsObjectRecord first, so nothing but the class records gets here.
            default:  // the four class records
                object.shape = Object::Shape::Instance;
                object.classIndex =
                    ReadClassInfo(object.id, at,
                                  kind == RecordType::ClassWithMembersAndTypes ||
                                      kind == RecordType::SystemClassWithMembersAndTypes,
                                  kind == RecordType::SystemClassWithMembers ||
                                      kind == RecordType::SystemClassWithMembersAndTypes);
                object.members = ReadMembers(object.classIndex, depth);
        }
        const std::int32_t id = object.id;
        // Added after its members, so nested objects stand before the one that holds them.
        // Positions therefore do not follow the order of the records, and lookups by id go through
        // the index.
        graph_.objects.push_back(std::move(object));
        return id;
    }

    void ReadPrimitiveArray(Object& object) {
        const std::size_t lengthAt = pos_;
        // The length comes before the element type, so it is first checked at one byte each and
        // again below with the real size. Ten Int32 with 30 bytes left pass here but fail there,
        // as 30 / 4 is 7.
        const std::size_t length = Count("the array length", kMaxArrayLength, 1);
        const PrimitiveType type = ValuePrimitive("an array");
        if (length > Left() / PrimitiveSize(type))
            Fail(lengthAt, "the array length " + std::to_string(length) + " does not fit in the " +
                               std::to_string(Left()) + " bytes left");
        if (type != PrimitiveType::Int32) {
            object.shape = Object::Shape::OtherArray;
            // Char and Decimal vary in length, so the values are stepped over one at a time.
            for (std::size_t i = 0; i < length; ++i) Primitive(type);
            return;
        }
        // The shape stays at its default, Int32Array.
        object.ints.resize(length);
        if constexpr (std::endian::native == std::endian::little) {
            // The stored order matches the machine's, so the block can be copied whole. An empty
            // vector may give a null pointer, which memcpy does not allow even for zero bytes.
            if (length) std::memcpy(object.ints.data(), data_.data() + pos_, length * 4);
            pos_ += length * 4;
        } else {
            for (std::size_t i = 0; i < length; ++i) object.ints[i] = Int32();
        }
    }

    // The elements of an array of objects or strings: each a record, or a run of nulls.
    void ReadElements(Object& object, std::size_t count, int depth) {
        // Nulls still owed from the last run. In an array of 5 that starts with a run of 3, index
        // 0 reads the run and leaves 2.
        std::int64_t pendingNulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (pendingNulls > 0) {
                const auto skip = std::min<std::int64_t>(pendingNulls, static_cast<std::int64_t>(count - i));
                pendingNulls -= skip;
                // Skips the rest of a run in one step, less one for the loop's own increment. In
                // that example i goes from 1 to 2 and then to 3, the next element with a record.
                i += static_cast<std::size_t>(skip) - 1;
                continue;
            }
            const Value v = ReadMemberValue(depth, pendingNulls);
            // Nulls and primitive values are left out, so a position in elements is not the index
            // in the array.
            if (v.kind == Value::Kind::Reference) object.elements.push_back(v.number);
        }
        if (pendingNulls > 0) Fail(pos_, "a run of nulls is longer than the array");
    }

    // An array of any rank and element type. Only its size is checked; the elements are read past.
    void ReadBinaryArray(Object& object, int depth) {
        // Holds for Int32 elements too: their values are dropped, and the object does not count as
        // an Int32 array.
        object.shape = Object::Shape::OtherArray;
        const std::size_t at = pos_;
        const std::uint8_t layout = Byte();
        if (layout > 5) Fail(at, "unknown array layout " + std::to_string(layout));
        // Each dimension has a 4-byte length, so the rank must fit the bytes left.
        const std::size_t rank = Count("the array rank", 32, 4);
        if (rank == 0) Fail(at, "an array of rank 0");
        std::size_t total = 1;
        for (std::size_t i = 0; i < rank; ++i) {
            const std::size_t length = Count("an array length", kMaxArrayLength, 0);
            // Once a dimension is 0 the total stays 0: 3 by 0 by 5 has no elements. The limit is
            // checked after every factor, so the product cannot build up over many dimensions.
            total = length == 0 || total == 0 ? 0 : total * length;
            if (total > kMaxArrayLength)
                Fail(at, "an array of more than " + std::to_string(kMaxArrayLength) + " elements");
        }
        // These layouts carry one lower bound for each dimension. The values are not needed but
        // must be read to reach the element type.
        if (layout >= 3)
            for (std::size_t i = 0; i < rank; ++i) Int32("an array's lower bound");
        MemberType element;
        element.binaryType = ReadBinaryType("an array's element");
        ReadMemberType(element, "an array's element");
        // Elements that are not primitive each come as a record, in one flat sequence whatever the
        // rank.
        if (element.binaryType != BinaryType::Primitive) return ReadElements(object, total, depth);
        if (total > Left() / PrimitiveSize(element.primitive))
            Fail(at, "an array of " + std::to_string(total) + " elements does not fit in the " +
                         std::to_string(Left()) + " bytes left");
        for (std::size_t i = 0; i < total; ++i) Primitive(element.primitive);
    }

    std::vector<Value> ReadMembers(int classIndex, int depth) {
        const std::size_t count = graph_.classes[static_cast<std::size_t>(classIndex)].memberTypes.size();
        // Charged before the vector is allocated.
        SpendMembers(count, pos_);
        // Values start as Null, so members covered by a run of nulls need no assignment.
        std::vector<Value> values(count);
        std::int64_t pendingNulls = 0;  // left of a run of nulls that covers several members
        for (std::size_t i = 0; i < count; ++i) {
            // Index again each time: nested objects may add classes and move the vector.
            const MemberType& type = graph_.classes[static_cast<std::size_t>(classIndex)].memberTypes[i];
            if (type.binaryType == BinaryType::Primitive) {
                // Primitive members are stored bare, without a record byte, so a run of nulls
                // cannot stand for one.
                if (pendingNulls > 0) Fail(pos_, "a run of nulls covers a primitive member");
                values[i] = Primitive(type.primitive);
            } else if (pendingNulls > 0) {
                // With three class members and a run of 3, the first reads the run and leaves 2;
                // the other two bring it to 0.
                --pendingNulls;
            } else {
                values[i] = ReadMemberValue(depth, pendingNulls);
            }
        }
        // Anything left over means the run and the class disagree on the number of members.
        if (pendingNulls > 0) Fail(pos_, "a run of nulls is longer than the members left");
        return values;
    }

    Value ReadMemberValue(int depth, std::int64_t& pendingNulls) {
        // Repeats only after a library record, which is not itself a value.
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
                    // The value returned here is the first null of the run; the caller accounts
                    // for the rest. Other records leave pendingNulls as it was, and both callers
                    // come here only when it is 0.
                    pendingNulls = n - 1;
                    return {};
                }
                case RecordType::MemberPrimitiveTyped:
                    // The type byte stands in front of the value, so an Int32 in a member of type
                    // Object still keeps its number.
                    return Primitive(ValuePrimitive("a typed value"));
                default:
                    if (!IsObjectRecord(kind)) Fail(at, KindName(kind) + " where a member value was expected");
                    // Each level is a further round of recursion through ReadObject, so without a
                    // limit deep nesting could use up the call stack.
                    if (depth >= kMaxNesting)
                        Fail(at, "objects nested more than " + std::to_string(kMaxNesting) + " deep");
                    // An object written in place becomes a reference to its id, the same as one
                    // written elsewhere, so users of the graph have one case to handle.
                    return {Value::Kind::Reference, ReadObject(static_cast<RecordType>(kind), at, depth + 1)};
            }
        }
    }

    // Ids are unique, the root exists, and every reference names an object of the kind its
    // member declares.
    void Resolve() {
        auto& index = graph_.index;
        index.reserve(graph_.objects.size());
        for (std::size_t i = 0; i < graph_.objects.size(); ++i) index.emplace_back(graph_.objects[i].id, i);
        // Find does a binary search, so the sort must come before Root and the checks below. It
        // also brings equal ids together: 3, 1, 3 becomes 1, 3, 3, and comparing neighbours finds
        // the repeat.
        std::sort(index.begin(), index.end());
        for (std::size_t i = 1; i < index.size(); ++i)
            if (index[i].first == index[i - 1].first)
                Fail(pos_ - 1, "object id " + std::to_string(index[i].first) + " is defined twice");
        if (!graph_.Root())
            Fail(pos_ - 1, "the root object " + std::to_string(graph_.rootId) + " is missing");
        for (const Object& object : graph_.objects) {
            // Elements are only checked to exist, as the array's element type is not kept.
            for (std::int32_t element : object.elements)
                if (!graph_.Find(element))
                    Fail(pos_ - 1, "an element of array " + std::to_string(object.id) + " refers to object " +
                                       std::to_string(element) + ", which is missing");
            if (!object.IsInstance()) continue;
            const ClassInfo& info = graph_.classes[static_cast<std::size_t>(object.classIndex)];
            for (std::size_t i = 0; i < object.members.size(); ++i) {
                const Value& v = object.members[i];
                // Null is accepted for any declared type, and numbers have nothing to look up.
                if (v.kind != Value::Kind::Reference) continue;
                const Object* target = graph_.Find(v.number);
                const std::string where =
                    "member '" + info.memberNames[i] + "' of object " + std::to_string(object.id);
                if (!target)
                    Fail(pos_ - 1,
                         where + " refers to object " + std::to_string(v.number) + ", which is missing");
                if (const char* wrong = WrongTarget(info.memberTypes[i], *target))
                    Fail(pos_ - 1, where + " refers to object " + std::to_string(v.number) + ", which is " + wrong);
            }
        }
    }

    // What is wrong with `target` as the value of a member of this type; null when nothing is.
    static const char* WrongTarget(const MemberType& type, const Object& target) {
        using Shape = Object::Shape;
        // Compares shapes only. The text returned completes the message "which is ...".
        switch (type.binaryType) {
            case BinaryType::PrimitiveArray:
                // Int32 arrays have a shape of their own; those of other primitives are kept as
                // OtherArray.
                if (type.primitive == PrimitiveType::Int32)
                    return target.IsInt32Array() ? nullptr : "not an Int32 array";
                return target.shape == Shape::OtherArray ? nullptr : "not an array of its primitive type";
            case BinaryType::Class:
            case BinaryType::SystemClass:  // arrays of classes and jagged arrays are declared as classes
                return target.IsInstance() || target.shape == Shape::OtherArray ? nullptr : "not a class instance";
            case BinaryType::String:
                return target.shape == Shape::String ? nullptr : "not a string";
            case BinaryType::StringArray:
            case BinaryType::ObjectArray:
                return target.shape == Shape::OtherArray || target.IsInt32Array() ? nullptr : "not an array";
            // Object takes any target. Primitive does not get here, because its values are never
            // references.
            default:
                return nullptr;
        }
    }

    // A view, not a copy: the caller's bytes must stay alive until Run returns.
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t membersLeft_ = kMaxMembersTotal;
    Graph graph_;
    std::unordered_map<std::int32_t, int> classRecords_;       // object id -> class index
    std::unordered_map<std::int32_t, std::size_t> libraries_;  // library id -> position
};

}  // namespace

ReadResult Read(std::span<const std::uint8_t> bytes) {
    ReadResult result;
    try {
        result.graph = Parser(bytes).Run();
        // Reached only when Run returned, so ok goes with a complete, resolved graph.
        result.ok = true;
    } catch (const ParseError& e) {
        // An empty input, for example, gives "at byte 0: the file is empty". Other exceptions,
        // such as a failed allocation, pass through to the caller.
        result.error = "at byte " + std::to_string(e.offset) + ": " + e.message;
    }
    return result;
}

}  // namespace client::nrbf
