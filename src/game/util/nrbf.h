#pragma once
// The .NET Remoting Binary Format (MS-NRBF): the record and type codes of the format, and the
// object graph our reader gives back. What the game's saves use is modelled: classes whose members
// are 32-bit integers, arrays of them or other classes. Anything else a newer game may have put in
// a save (other primitives, strings, arrays of them, system classes) is read past and kept only
// as far as references into it must resolve.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The standard serializer's header: the root is object 1, the header id -1, version 1.0.
inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

// The declared type of a class member. Ours: a primitive Int32, a primitive array of Int32, or a
// class of a library; the reader takes every type of the format.
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                           // for Class
    std::int32_t libraryId = 0;                      // for Class

    static MemberType Int32() { return {}; }
    static MemberType Int32Array() { return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0}; }
    static MemberType Class(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }
};

struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member name
    std::int32_t libraryId = 0;
};

struct Library {
    std::int32_t id = 0;
    std::string name;
};

// A member's value: null, an Int32, the id of another object of the graph, or a value of a kind
// the game does not read (another primitive), skipped.
struct Value {
    enum class Kind : std::uint8_t { Null, Int32, Reference, Other };
    Kind kind = Kind::Null;
    std::int32_t number = 0;  // the integer, or the referenced object's id
};

// An object of the graph: an instance of a class (classIndex into Graph::classes, with one
// value per member), an array of Int32, or a string or another array, whose content is skipped.
struct Object {
    enum class Shape : std::uint8_t { Instance, Int32Array, String, OtherArray };
    std::int32_t id = 0;
    Shape shape = Shape::Int32Array;
    int classIndex = -1;                  // Instance
    std::vector<Value> members;           // Instance
    std::vector<std::int32_t> ints;       // Int32Array
    std::vector<std::int32_t> elements;   // OtherArray: the ids of the objects its elements name

    bool IsInt32Array() const { return shape == Shape::Int32Array; }
    bool IsInstance() const { return shape == Shape::Instance; }
};

// A whole graph as read; every reference in it resolves to one of its objects.
struct Graph {
    std::int32_t rootId = 0;
    std::vector<Library> libraries;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::vector<std::pair<std::int32_t, std::size_t>> index;  // (id, position in objects), sorted

    const Object* Find(std::int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    // The class name of an object; empty for an array or a string.
    std::string_view ClassName(const Object& object) const;
    // The value of the member `name`, or nullptr when the object's class has no such member.
    const Value* Member(const Object& object, std::string_view name) const;
};

}  // namespace client::nrbf
