#pragma once
// Reads an MS-NRBF object graph as the standard .NET serializer writes it. It keeps what the
// game's saves hold (classes of 32-bit integers, integer arrays and other such classes) and reads
// past every other kind of value a newer save may carry (other primitives, strings, arrays of any
// kind, system classes), so that a save with members we do not know is still read. It trusts
// nothing in the bytes: every count and length is checked against the bytes left and a limit,
// nesting is bounded, every reference must resolve to an object of the kind its member declares,
// and a malformed record makes the read fail with a message that names the byte offset. It stops
// at the end record and ignores what follows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/util/nrbf.h"

namespace client::nrbf {

// Limits far above what a save holds, low enough that hostile bytes cannot make us allocate
// much more than the input's own size.
inline constexpr std::size_t kMaxObjects = 1 << 16;  // libraries count too
inline constexpr std::size_t kMaxMembers = 1024;     // in one class
// Members declared by all classes plus member values of all objects: a run of nulls takes a
// few bytes but fills many values, so the count of bytes alone does not bound them.
inline constexpr std::size_t kMaxMembersTotal = 1 << 18;
inline constexpr std::size_t kMaxStringBytes = 1 << 16;
inline constexpr std::size_t kMaxArrayLength = 1 << 24;
inline constexpr int kMaxNesting = 32;

struct ReadResult {
    bool ok = false;
    Graph graph;        // when ok
    std::string error;  // when not: what is wrong and at which byte
};

ReadResult Read(std::span<const std::uint8_t> bytes);

}  // namespace client::nrbf
