/*
 * Converts the saved progress to and from an NRBF object graph, and loads and stores it through
 * SaveBin. ToNrbf writes the records in a fixed order under fixed ids; FromNrbf walks a parsed
 * graph the other way, checks class names and value kinds, and reports a mismatch through `error`
 * with an empty result. Both accept a save without a levelState, while Load fills one in for its
 * callers.
 */
#include "game/data/game_saves.h"

#include "game/util/nrbf_writer.h"
#include "game/util/save_bin.h"

namespace client {
namespace {

// Ids as the standard serializer hands them out: the root first, then the library, then each
// object when it is first referenced.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kLevelStateId = 3;
constexpr std::int32_t kLevelSeqId = 4;

const nrbf::ClassInfo& GameSavesClass() {
    static const nrbf::ClassInfo info{
        std::string(GameSaves::kClassName),
        {"levelState"},
        {nrbf::MemberType::Class(std::string(GameSaves::kLevelStateClassName), kLibraryId)},
        kLibraryId};
    return info;
}

// Names and types run in parallel, and ToNrbf must write the values in this same order, levelSeq
// before currentLevel.
const nrbf::ClassInfo& LevelStateClass() {
    static const nrbf::ClassInfo info{std::string(GameSaves::kLevelStateClassName),
                                      {"levelSeq", "currentLevel"},
                                      {nrbf::MemberType::Int32Array(), nrbf::MemberType::Int32()},
                                      kLibraryId};
    return info;
}

// The member `name` of `object`, checked to be of the kind the class declares.
const nrbf::Value* Member(const nrbf::Graph& g, const nrbf::Object& object, std::string_view name,
                          std::string& error) {
    const nrbf::Value* v = g.Member(object, name);
    if (!v) error = std::string(g.ClassName(object)) + " has no member '" + std::string(name) + "'";
    return v;
}

std::optional<LevelState> LevelStateFrom(const nrbf::Graph& g, const nrbf::Object& object,
                                         std::string& error) {
    if (g.ClassName(object) != GameSaves::kLevelStateClassName) {
        error = "levelState is a " + std::string(g.ClassName(object)) + ", not a " +
                std::string(GameSaves::kLevelStateClassName);
        return std::nullopt;
    }
    const nrbf::Value* seq = Member(g, object, "levelSeq", error);
    const nrbf::Value* level = seq ? Member(g, object, "currentLevel", error) : nullptr;
    // When levelSeq is missing the second lookup is skipped, so `error` still names levelSeq.
    if (!level) return std::nullopt;
    // Member has only shown that the name exists, so the kind is tested before `number` is read as
    // the level.
    if (level->kind != nrbf::Value::Kind::Int32) {
        error = "currentLevel is not an Int32";
        return std::nullopt;
    }
    LevelState state;
    state.currentLevel = level->number;
    // A null levelSeq is accepted and leaves the optional empty, which differs from a reference to
    // an array of no entries.
    if (seq->kind == nrbf::Value::Kind::Reference) {
        const nrbf::Object* array = g.Find(seq->number);
        if (!array || !array->IsInt32Array()) {
            error = "levelSeq is not an Int32 array";
            return std::nullopt;
        }
        state.levelSeq = array->ints;
    } else if (seq->kind != nrbf::Value::Kind::Null) {
        error = "levelSeq is not an Int32 array";
        return std::nullopt;
    }
    return state;
}

}  // namespace

// True when seq holds each level from 0 to levelCount - 1 exactly once. With the size equal to the
// count, no value out of range and none repeated, none can be missing. For a count of 3, {2, 0, 1}
// passes, {0, 0, 2} fails at the second 0 and {0, 1} fails on size. An empty list passes for a
// count of 0.
bool IsLevelPermutation(const std::vector<std::int32_t>& seq, int levelCount) {
    // The sign is tested first because the cast would turn a negative count into a very large
    // size.
    if (levelCount < 0 || seq.size() != static_cast<std::size_t>(levelCount)) return false;
    std::vector<bool> seen(seq.size(), false);
    for (std::int32_t level : seq) {
        if (level < 0 || level >= levelCount || seen[static_cast<std::size_t>(level)]) return false;
        seen[static_cast<std::size_t>(level)] = true;
    }
    return true;
}

GameSaves GameSaves::Load() {
    GameSaves saves = SaveBin::Load<GameSaves>(kFileName).value_or(GameSaves{});
    // Covers both the default made when nothing was loaded and a loaded save whose levelState was
    // null.
    if (!saves.levelState) saves.levelState.emplace();
    return saves;
}

std::string GameSaves::Save() const {
    return SaveBin::Save(*this, kFileName);
}

std::vector<std::uint8_t> GameSaves::ToNrbf(std::string_view libraryName) const {
    // Null when either the state or its list is absent. It points into this object, so the list is
    // not copied.
    const std::vector<std::int32_t>* seq =
        levelState && levelState->levelSeq ? &*levelState->levelSeq : nullptr;
    nrbf::Writer w(256 + (seq ? seq->size() * sizeof(std::int32_t) : 0));
    w.Header(kRootId);
    w.Library(kLibraryId, libraryName);
    w.ClassWithMembersAndTypes(kRootId, GameSavesClass());
    if (!levelState) {
        w.ObjectNull();
        w.MessageEnd();
        return w.Take();
    }
    // The root's member slot holds only the id; the object record that follows carries the same
    // id, which ties the two together.
    w.MemberReference(kLevelStateId);
    w.ClassWithMembersAndTypes(kLevelStateId, LevelStateClass());
    if (seq)
        w.MemberReference(kLevelSeqId);
    else
        w.ObjectNull();
    w.Int32(levelState->currentLevel);
    // The array waits until both member values are written, since currentLevel must directly
    // follow the levelSeq slot. Without a list, that slot holds a null and no array record
    // follows.
    if (seq) w.Int32Array(kLevelSeqId, *seq);
    w.MessageEnd();
    return w.Take();
}

std::optional<GameSaves> GameSaves::FromNrbf(const nrbf::Graph& graph, std::string& error) {
    const nrbf::Object* root = graph.Root();
    if (!root || graph.ClassName(*root) != kClassName) {
        error = "the root object is " +
                (root && root->IsInstance() ? "a " + std::string(graph.ClassName(*root))
                                            : std::string("an array or a string")) +
                ", not a " + std::string(kClassName);
        return std::nullopt;
    }
    const nrbf::Value* state = Member(graph, *root, "levelState", error);
    if (!state) return std::nullopt;
    GameSaves saves;
    if (state->kind == nrbf::Value::Kind::Null) return saves;
    // A value that is not a reference becomes a null object, so the one test below also catches an
    // id that is not found and an array in place of an instance.
    const nrbf::Object* object =
        state->kind == nrbf::Value::Kind::Reference ? graph.Find(state->number) : nullptr;
    if (!object || !object->IsInstance()) {
        error = "levelState is not an object";
        return std::nullopt;
    }
    saves.levelState = LevelStateFrom(graph, *object, error);
    // LevelStateFrom has already set `error`.
    if (!saves.levelState) return std::nullopt;
    return saves;
}

}  // namespace client
