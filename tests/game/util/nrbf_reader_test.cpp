// The reader accepts what the standard serializer may write for classes of Int32 members,
// Int32 arrays and class members, in any record order, and turns every malformed or hostile
// input into an error naming the place, never a crash or an unbounded allocation.
#include "game/util/nrbf_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/util/nrbf_writer.h"
#include "support/temp_folder.h"

namespace {

using namespace client::nrbf;

// Builds byte streams with Writer or by hand, passes them to Read, and checks either the graph
// that comes back or the text of the error. The helpers stack up: Start gives a header and a
// library, HolderThen and Between put raw bytes exactly where a member's value is due, and Nested,
// ManyObjects and NullRunObjects grow a stream up to or past a reader limit. Hand-written bytes
// serve for input that breaks the format or that the tests want spelled out. By habit the root is
// object 1 and library 2 is the one Start declares, so other records take higher ids.
constexpr std::int32_t kLib = 2;

// Names and types run in parallel: entry i of each describes the same member, and the values
// written after the class record must follow that order. The default library is the one Start
// declares; a test that passes another id must write that library itself, unless it wants the
// error for an unknown one.
ClassInfo Class(std::string name, std::vector<std::string> members, std::vector<MemberType> types,
                std::int32_t lib = kLib) {
    return {std::move(name), std::move(members), std::move(types), lib};
}

// Header and library, the usual start of a stream.
Writer Start(std::int32_t root = 1) {
    Writer w;
    // The header only names the root's id. The object itself may come later, or never, as in the
    // missing root case.
    w.Header(root);
    w.Library(kLib, "Lib");
    return w;
}

// Takes ints so that literals and characters such as 'C' can be mixed in one list without casts.
// Each is cut to its low byte, so values should stay within 0 to 255.
void Raw(std::vector<std::uint8_t>& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

// Writes the low byte first: 1000 is 0x3e8 and comes out as e8 03 00 00. The parameter is unsigned
// so that 0xffffffff, the bytes of -1, can be passed and shifted plainly.
void RawInt(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The single array member is the slot that many hostile cases fill, either through HolderThen or
// with records from the writer.
const ClassInfo kHolder = Class("C", {"a"}, {MemberType::Int32Array()});

// Root "C" whose one array member is read from the raw bytes that follow.
std::vector<std::uint8_t> HolderThen(std::initializer_list<int> raw) {
    // The writer stops right after the class record, so the stream is one value short and the
    // first raw byte is read as the start of that value. No end record is added: a case that needs
    // one puts 11 at the end of its own bytes.
    Writer w = Start();
    w.ClassWithMembersAndTypes(1, kHolder);
    auto out = w.Take();
    Raw(out, raw);
    return out;
}

TEST(NrbfReader, ResolvesReferencesWhateverTheRecordOrder) {
    // The array first, then the object that refers to it, then the root, which the header names.
    Writer w = Start(1);
    w.Int32Array(4, std::vector<std::int32_t>{5, -6});
    // The values follow the class record in member order: first the reference for "seq", then the
    // bare integer for "n".
    w.ClassWithMembersAndTypes(3, Class("S", {"seq", "n"}, {MemberType::Int32Array(), MemberType::Int32()}));
    w.MemberReference(4);
    w.Int32(9);
    w.ClassWithMembersAndTypes(1, Class("R", {"s"}, {MemberType::Class("S", kLib)}));
    w.MemberReference(3);
    w.MessageEnd();
    ReadResult r = Read(w.bytes());
    ASSERT_TRUE(r.ok) << r.error;
    const Object* root = r.graph.Root();
    // This has to be an ASSERT, because the next lines dereference the pointer and a failed EXPECT
    // would carry on into a null.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(r.graph.ClassName(*root), "R");
    // For a reference, number holds the id of the target, here 3, so Find(number) takes the step
    // to the object. For an Int32 member the same field holds the value itself, as with the 9
    // below.
    const Object* s = r.graph.Find(r.graph.Member(*root, "s")->number);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(r.graph.Member(*s, "n")->number, 9);
    EXPECT_EQ(r.graph.Find(r.graph.Member(*s, "seq")->number)->ints, (std::vector<std::int32_t>{5, -6}));
}

TEST(NrbfReader, AcceptsInlineObjectsClassWithIdAndLibrariesBeforeValues) {
    const ClassInfo node = Class("N", {"v", "next"}, {MemberType::Int32(), MemberType::Class("N", 3)}, 3);
    Writer w = Start();
    // The member type names library 3 before any record has declared it. The reader must therefore
    // not insist on the library while reading the type, only by the time an object of that class
    // appears.
    w.ClassWithMembersAndTypes(1, Class("R", {"n"}, {MemberType::Class("N", 3)}));
    w.Library(3, "Other");  // a library just before the value that first needs it
    // The object record stands in the place of the value of "n" instead of a reference to it. Its
    // own members come next, and the last of them is again a whole object, so object 6 is finished
    // inside object 5.
    w.ClassWithMembersAndTypes(5, node);
    w.Int32(1);
    w.ClassWithId(6, 5);  // a second N, inline, reusing the class of object 5
    w.Int32(2);
    w.ObjectNull();
    w.MessageEnd();
    std::vector<std::uint8_t> bytes = w.Take();
    Raw(bytes, {0xde, 0xad, 0xbe});  // whatever follows the end record is not looked at
    ReadResult r = Read(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    const Graph& g = r.graph;
    // An object written inline is reached in the same way as a referenced one: the member's number
    // gives its id and Find returns it.
    const Object* first = g.Find(g.Member(*g.Root(), "n")->number);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g.Member(*first, "v")->number, 1);
    const Object* second = g.Find(g.Member(*first, "next")->number);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g.ClassName(*second), "N");
    EXPECT_EQ(g.Member(*second, "v")->number, 2);
    EXPECT_EQ(g.Member(*second, "next")->kind, Value::Kind::Null);
}

TEST(NrbfReader, NullRunsInBothFormsCoverSeveralMembers) {
    const ClassInfo three = Class(
        "T", {"p", "q", "r"}, {MemberType::Int32Array(), MemberType::Int32Array(), MemberType::Int32Array()});
    // Both forms carry the same run of 2. The short one keeps the count in one byte, the long one
    // in four, and the graph must come out the same.
    for (bool longForm : {false, true}) {
        Writer w = Start();
        w.ClassWithMembersAndTypes(1, three);
        std::vector<std::uint8_t> b = w.Take();
        if (longForm) {
            Raw(b, {static_cast<int>(RecordType::ObjectNullMultiple)});
            RawInt(b, 2);
        } else {
            Raw(b, {static_cast<int>(RecordType::ObjectNullMultiple256), 2});
        }
        // The run has used up "p" and "q", so this reference lands in "r". Its target, array 3, is
        // defined only afterwards, so it can't be resolved at this point.
        Raw(b, {static_cast<int>(RecordType::MemberReference), 3, 0, 0, 0});
        // A second writer without a header yields bare records, which can be appended to the bytes
        // built by hand.
        Writer rest;
        rest.Int32Array(3, std::vector<std::int32_t>{8});
        rest.MessageEnd();
        b.insert(b.end(), rest.bytes().begin(), rest.bytes().end());
        ReadResult r = Read(b);
        ASSERT_TRUE(r.ok) << r.error;
        const Object& root = *r.graph.Root();
        EXPECT_EQ(r.graph.Member(root, "p")->kind, Value::Kind::Null) << longForm;
        EXPECT_EQ(r.graph.Member(root, "q")->kind, Value::Kind::Null) << longForm;
        EXPECT_EQ(r.graph.Member(root, "r")->kind, Value::Kind::Reference) << longForm;
    }
}

// A member of this type has no record tag in front of its value, so the bytes given for it in the
// tables are the value alone.
MemberType Primitive(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, 0};
}

// An Int32 array of id 3 as raw bytes, to follow a value that refers to it.
const std::vector<int> kIntArray3 = {15, 3, 0, 0, 0, 1, 0, 0, 0, 8, 7, 0, 0, 0};

// Root "S" with members before (Int32 1), x (of `type`, its value the raw bytes given) and after
// (Int32 2), then the raw records `then`.
std::vector<std::uint8_t> Between(const MemberType& type, const std::vector<int>& value,
                                  const std::vector<int>& then = {}) {
    // "after" is the real check on "x": if the reader took one byte too many or too few for the
    // value, the integer 2 would be read from the wrong place and either come out different or end
    // in an error.
    Writer w = Start();
    w.ClassWithMembersAndTypes(1, Class("S", {"before", "x", "after"}, {MemberType::Int32(), type, MemberType::Int32()}));
    w.Int32(1);
    auto out = w.Take();
    for (int b : value) out.push_back(static_cast<std::uint8_t>(b));
    RawInt(out, 2);
    // These records stand at top level, after the root has all its values, which lets "x" refer to
    // an object that follows.
    for (int b : then) out.push_back(static_cast<std::uint8_t>(b));
    Raw(out, {static_cast<int>(RecordType::MessageEnd)});
    return out;
}

// A save of a later version may carry members of any type the serializer writes: each is read past
// by its record type, and the members around it keep their values.
TEST(NrbfReader, AMemberOfAKindTheGameDoesNotReadIsReadPast) {
    // Puts the length in a single byte, which is right only for strings shorter than 128 bytes,
    // since the top bit of a length byte means that another one follows. "hi" becomes 2, 'h', 'i'.
    const auto utf8 = [](std::string s) {
        std::vector<int> out{static_cast<int>(s.size())};
        for (unsigned char c : s) out.push_back(c);
        return out;
    };
    // value holds the raw bytes for "x", and kind is what the graph must report for it afterwards.
    struct Case {
        const char* what;
        MemberType type;
        std::vector<int> value;
        Value::Kind kind;
    };
    std::vector<int> decimal = utf8("12.5"), text = {6, 5, 0, 0, 0};
    for (int b : utf8("hi")) text.push_back(b);
    // The expected kinds follow a pattern. A primitive the game has no use for becomes Other, with
    // its value dropped; strings, arrays and objects become a Reference; a null stays Null. The
    // boxed int is the exception among the boxed and foreign types: its content is an Int32, so it
    // must come out as one even though the member is declared as a plain object.
    const Case cases[] = {
        {"a bool", Primitive(PrimitiveType::Boolean), {1}, Value::Kind::Other},
        {"a two-byte character", Primitive(PrimitiveType::Char), {0xc3, 0xa9}, Value::Kind::Other},
        {"a decimal", Primitive(PrimitiveType::Decimal), decimal, Value::Kind::Other},
        {"a double", Primitive(PrimitiveType::Double), {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}, Value::Kind::Other},
        {"a date", Primitive(PrimitiveType::DateTime), {1, 2, 3, 4, 5, 6, 7, 8}, Value::Kind::Other},
        {"a string", {BinaryType::String, {}, {}, 0}, text, Value::Kind::Reference},
        {"a null string", {BinaryType::String, {}, {}, 0}, {10}, Value::Kind::Null},
        {"a string array with a repeated string and a null",
         {BinaryType::StringArray, {}, {}, 0},
         {17, 6, 0, 0, 0, 3, 0, 0, 0, 6, 7, 0, 0, 0, 1, 'a', 10, 9, 7, 0, 0, 0},
         Value::Kind::Reference},
        {"a boxed int", {BinaryType::Object, {}, {}, 0}, {8, 8, 5, 0, 0, 0}, Value::Kind::Int32},
        {"a double array", {BinaryType::PrimitiveArray, PrimitiveType::Double, {}, 0},
         {15, 8, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0}, Value::Kind::Reference},
        {"an array of a thousand nulls", {BinaryType::ObjectArray, {}, {}, 0},
         {16, 8, 0, 0, 0, 0xe8, 3, 0, 0, 14, 0xe8, 3, 0, 0}, Value::Kind::Reference},
        {"a system class", {BinaryType::SystemClass, {}, "System.Collections.Generic.List`1", 0},
         {4, 9, 0, 0, 0, 1, 'L', 1, 0, 0, 0, 1, 'n', 0, 8, 3, 0, 0, 0}, Value::Kind::Reference},
        {"a jagged array", {BinaryType::SystemClass, {}, "System.Int32[][]", 0},
         {7, 10, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 7, 8, 15, 11, 0, 0, 0, 1, 0, 0, 0, 8, 4, 0, 0, 0, 10},
         Value::Kind::Reference},
        {"a class without member types", {BinaryType::Object, {}, {}, 0},
         {3, 12, 0, 0, 0, 1, 'K', 2, 0, 0, 0, 1, 'a', 1, 'b', 2, 0, 0, 0, 8, 1, 1, 10}, Value::Kind::Reference},
    };
    for (const Case& c : cases) {
        const ReadResult r = Read(Between(c.type, c.value));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        const Object& root = *r.graph.Root();
        EXPECT_EQ(r.graph.Member(root, "before")->number, 1) << c.what;
        EXPECT_EQ(r.graph.Member(root, "x")->kind, c.kind) << c.what;
        EXPECT_EQ(r.graph.Member(root, "after")->number, 2) << c.what;
    }
}

// bytes is a function rather than a ready vector, so each input is built only when its turn comes
// and the large ones are not all held in memory together.
struct Hostile {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* expected;  // part of the error message
};

// depth counts the objects below the root. Nested(2) gives object 1, holding 10, holding 11, whose
// "next" is null.
std::vector<std::uint8_t> Nested(int depth) {
    const ClassInfo n = Class("N", {"next"}, {MemberType::Class("N", kLib)});
    Writer w = Start();
    w.ClassWithMembersAndTypes(1, n);
    for (int i = 0; i < depth; ++i) w.ClassWithId(10 + i, 1);
    // One null closes the whole chain, because each object's only member is the object that
    // follows it.
    w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

// Yields n + 1 objects, counting the root. With n equal to kMaxObjects that is exactly one more
// than allowed. The class has no members, so each object is a bare record at top level and neither
// the nesting limit nor the budget for values is reached first.
std::vector<std::uint8_t> ManyObjects(std::size_t n) {
    Writer w = Start();
    w.ClassWithMembersAndTypes(1, Class("E", {}, {}));
    for (std::size_t i = 0; i < n; ++i) w.ClassWithId(static_cast<std::int32_t>(10 + i), 1);
    w.MessageEnd();
    return w.Take();
}

// Objects of a wide class whose members are all covered by one short run of nulls.
std::vector<std::uint8_t> NullRunObjects(std::size_t objects) {
    // A few bytes per object stand for kMaxMembers values here, which is why the size of the input
    // alone can't bound the memory and the reader needs a budget for the total. The stream holds
    // (objects + 1) * kMaxMembers values, since the root fills its members too.
    ClassInfo wide = Class("W", {}, {});
    for (std::size_t i = 0; i < kMaxMembers; ++i) {
        wide.memberNames.push_back(std::string("m").append(std::to_string(i)));
        wide.memberTypes.push_back(MemberType::Int32Array());
    }
    Writer w = Start();
    w.ClassWithMembersAndTypes(1, wide);
    w.ObjectNullMultiple(static_cast<std::int32_t>(kMaxMembers));
    for (std::size_t i = 0; i < objects; ++i) {
        w.ClassWithId(static_cast<std::int32_t>(10 + i), 1);
        w.ObjectNullMultiple(static_cast<std::int32_t>(kMaxMembers));
    }
    w.MessageEnd();
    return w.Take();
}

// Each case breaks one rule in a stream that is otherwise plausible up to that point, and the
// expected text shows that the intended check caught it and not some other one.
TEST(NrbfReader, RejectsHostileInputWithAPlacedMessage) {
    const Hostile cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, "empty"},
        {"no header",
         [] {
             return std::vector<std::uint8_t>{12, 0, 0, 0, 0};
         },
         "not a header"},
        {"version 2.0",
         [] {
             std::vector<std::uint8_t> b{0};
             // After the tag come four integers, and the last two are the major and minor version,
             // here 2 and 0.
             for (std::uint32_t v : {1u, 0xffffffffu, 2u, 0u}) RawInt(b, v);
             return b;
         },
         "version 2.0"},
        {"unknown record kind",
         [] {
             auto b = Start().Take();
             Raw(b, {42});
             return b;
         },
         "unknown record kind 42"},
        {"member reference at top level",
         [] {
             auto b = Start().Take();
             // The record is well formed, but a reference may only stand as a value. The error is
             // about its place and not about object 1 being absent.
             Raw(b, {9, 1, 0, 0, 0});
             return b;
         },
         "member reference record where an object"},
        {"array length above the limit",
         [] {
             // The length bytes ff ff ff 7f are 2147483647, low byte first. It has to be refused
             // before anything of that size is allocated.
             return HolderThen({15, 3, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 8});
         },
         "above the limit"},
        {"negative array length",
         [] {
             return HolderThen({15, 3, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 8});
         },
         "negative"},
        {"array longer than the bytes left",
         [] {
             // The length says 1000 elements while only three bytes follow, so it passes the limit
             // and must be caught by comparing it with what is left of the input.
             return HolderThen({15, 3, 0, 0, 0, 0xe8, 3, 0, 0, 8, 1, 2, 3});
         },
         "does not fit"},
        {"array of doubles where Int32s are declared",
         [] {
             return HolderThen({15, 3, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 11});
         },
         "not an Int32 array"},
        {"string length of six groups",
         [] {
             std::vector<std::uint8_t> b = Start(1).Take();
             // The header is 17 bytes, one tag and four integers of four bytes. Cutting there
             // drops the library, so the record appended next is the first after the header and
             // its name's length is what gets tested.
             b.resize(17);  // header only
             // Each length byte carries seven bits, and its top bit announces another byte. All
             // five ff bytes announce one more, so the sixth is already too many, whatever it
             // holds.
             Raw(b, {12, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
             return b;
         },
         "longer than five bytes"},
        {"string above the limit",
         [] {
             std::vector<std::uint8_t> b = Start(1).Take();
             b.resize(17);
             // Here the fifth byte ends the length properly: 28 one bits from the first four and
             // three more from 07 make 2147483647. The encoding is valid and only the size is
             // refused.
             Raw(b, {12, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07});
             return b;
         },
         "above the limit"},
        {"member count above the bytes left",
         [] {
             auto b = Start().Take();
             Raw(b, {5, 1, 0, 0, 0, 1, 'C', 0xff, 0xff, 0, 0});
             return b;
         },
         "member count"},
        {"reference to a missing object",
         [] {
             // A missing target can be reported only once all records are read, because a
             // reference may come before its object. Hence the end record, 11, after it.
             return HolderThen({9, 99, 0, 0, 0, 11});
         },
         "object 99, which is missing"},
        {"reference to a class where an array is declared",
         [] {
             Writer w = Start();
             w.ClassWithMembersAndTypes(1, kHolder);
             // The root refers to itself. The object exists, so this fails on its kind alone.
             w.MemberReference(1);
             w.MessageEnd();
             return w.Take();
         },
         "not an Int32 array"},
        {"duplicate object id",
         [] {
             Writer w = Start();
             w.ClassWithMembersAndTypes(1, kHolder);
             w.MemberReference(3);
             w.Int32Array(3, std::vector<std::int32_t>{1});
             w.Int32Array(3, std::vector<std::int32_t>{2});
             w.MessageEnd();
             return w.Take();
         },
         "defined twice"},
        {"class with id before its class",
         [] {
             auto b = Start().Take();
             Raw(b, {1, 3, 0, 0, 0, 7, 0, 0, 0});
             return b;
         },
         "has not come before"},
        {"class of an unknown library",
         [] {
             Writer w = Start();
             w.ClassWithMembersAndTypes(1, Class("C", {}, {}, 77));
             w.MessageEnd();
             return w.Take();
         },
         "library 77"},
        {"string member without its value",
         [] {
             Writer w = Start();
             w.ClassWithMembersAndTypes(1, Class("C", {"s"}, {MemberType{BinaryType::String, {}, {}, 0}}));
             w.MessageEnd();
             return w.Take();
         },
         "message end record where a member value was expected"},
        {"string member naming an array",
         [] {
             // Array 3 is supplied after the root, so the reference does resolve and the fault
             // left is that its target is no string.
             return Between(MemberType{BinaryType::String, {}, {}, 0}, {9, 3, 0, 0, 0}, kIntArray3);
         },
         "which is not a string"},
        {"unknown primitive type", [] { return Between(Primitive(PrimitiveType(19)), {}); }, "unknown primitive type 19"},
        {"character that is not UTF-8",
         [] { return Between(Primitive(PrimitiveType::Char), {0x80}); },
         "not UTF-8"},
        {"string array element naming a missing object",
         [] { return Between(MemberType{BinaryType::StringArray, {}, {}, 0}, {17, 3, 0, 0, 0, 1, 0, 0, 0, 9, 42, 0, 0, 0}); },
         "refers to object 42, which is missing"},
        {"missing root",
         [] {
             Writer w = Start(5);
             w.ClassWithMembersAndTypes(1, Class("C", {}, {}));
             w.MessageEnd();
             return w.Take();
         },
         "root object 5 is missing"},
        {"null run longer than the members",
         [] {
             Writer w = Start();
             w.ClassWithMembersAndTypes(1, kHolder);
             // The class has one member, so a run of two would spill past the end of the object.
             w.ObjectNullMultiple(2);
             w.MessageEnd();
             return w.Take();
         },
         "longer than the members left"},
        {"null run of zero",
         [] {
             // A run of zero would use up bytes and still leave the member without a value, so it
             // counts as an error and not as a harmless no-op.
             return HolderThen({13, 0, 11});
         },
         "a run of 0 nulls"},
        {"nesting too deep", [] { return Nested(kMaxNesting + 1); }, "nested more than"},
        {"too many objects", [] { return ManyObjects(kMaxObjects); }, "more than 65536 objects"},
        {"no end record", [] { return HolderThen({10}); }, "ends before the end record"},
        {"null runs filling too many values", [] { return NullRunObjects(kMaxMembersTotal / kMaxMembers); },
         "members and member values in all"},
        {"too many libraries",
         [] {
             Writer w = Start();
             // Start has already declared one library, so this loop ends at one more than the
             // limit. Ids from 10 keep clear of library 2.
             for (std::size_t i = 0; i < kMaxObjects; ++i) w.Library(static_cast<std::int32_t>(10 + i), "");
             return w.Take();
         },
         "more than 65536 libraries"},
    };
    for (const Hostile& c : cases) {
        ReadResult r = Read(c.bytes());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the place.
        EXPECT_EQ(r.error.rfind("at byte ", 0), 0u) << c.what << ": " << r.error;
    }
    // The two accepted inputs guard the other side of the limits, so that a check that fires too
    // early is noticed as well. The second holds at most half of kMaxMembersTotal in values, which
    // leaves room for the declared members that share the budget.
    EXPECT_TRUE(Read(Nested(kMaxNesting)).ok) << "the nesting limit itself is allowed";
    EXPECT_TRUE(Read(NullRunObjects(kMaxMembersTotal / kMaxMembers / 2 - 1)).ok) << "well within the budget";
}

TEST(NrbfReader, EveryTruncationOfAValidFileFailsCleanly) {
    const auto whole = testing_support::ReadBytes(testing_support::Fixture("saves/mono_extremes.gs"));
    // If the whole file were refused, each prefix would fail as well and the loop would prove
    // nothing.
    ASSERT_TRUE(Read(whole).ok);
    // Starts with no bytes and ends one byte short of the file. This relies on the fixture ending
    // with its end record: bytes after that record are ignored, so with a tail the longest
    // prefixes would be accepted.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        ReadResult r = Read(std::span(whole).first(n));
        EXPECT_FALSE(r.ok) << "prefix of " << n << " bytes";
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
