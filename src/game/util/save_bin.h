#pragma once
// Whole object graphs stored as binary files in the "TandrelSaves" folder of the player's data
// folder. A graph type T offers
//     std::vector<std::uint8_t> ToNrbf() const;
//     static std::optional<T> FromNrbf(const nrbf::Graph&, std::string& error);
// Loading never fails towards the caller: a missing file gives nothing. A file that was read and
// found malformed is corrupt: it is moved aside as NAME.corrupt (earlier corrupt copies kept as
// NAME.corrupt.1 .. .4, newest first), logged, and treated as missing. A file that is there but
// cannot be read (permissions, an I/O error, not a file) may well hold good progress: it is left
// where it is, logged, treated as missing, and not written over for the rest of the run.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/nrbf.h"

namespace client {

template <typename T>
concept SaveGraph = requires(const T& t, const nrbf::Graph& g, std::string& error) {
    { t.ToNrbf() } -> std::convertible_to<std::vector<std::uint8_t>>;
    { T::FromNrbf(g, error) } -> std::same_as<std::optional<T>>;
};

class SaveBin {
  public:
    static constexpr std::string_view nameFolder = "/TandrelSaves";
    // A save file larger than this is not read: the game's save is a few kilobytes even with a
    // thousand levels, and the reader's memory is bounded by a small multiple of its input.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    // Corrupt copies kept beside a save: NAME.corrupt and NAME.corrupt.1 up to this count less one.
    static constexpr int kKeptCorruptCopies = 5;

    // What a load met, for tools that report it.
    struct LoadReport {
        // Unreadable: there but not readable, kept in place; Corrupt: read and malformed.
        enum class Outcome { Loaded, Missing, Unreadable, Corrupt };
        Outcome outcome = Outcome::Missing;
        std::string reason;   // why the file could not be read
        std::string movedTo;  // where a corrupt file went; empty when it stayed
    };
    // A game load moves a corrupt file aside; a tool that only looks leaves every file as it is.
    enum class LoadMode { MoveCorruptAside, LookOnly };

    // Creates the folder once per run (and again after Clear or when the data folder changes).
    static void CheckFolder();
    static std::string GetFolder();
    static std::string GetPath(std::string_view name);

    // Replaces the file `name` with the graph; the old file stays whole until the new one is
    // completely on the disk. Failures throw and leave the previous file as it was. A file that
    // could not be read at load is not written in this run (logged once, nothing thrown), so
    // progress the game could not see is never replaced by the fresh progress it played with; nor
    // is any file while the run holds all of them (HoldAll). Returns why the file was not written,
    // empty when it was.
    template <SaveGraph T>
    static std::string Save(const T& graph, std::string_view name) {
        return SaveBytes(graph.ToNrbf(), name);
    }

    template <SaveGraph T>
    static std::optional<T> Load(std::string_view name, LoadReport* report = nullptr,
                                 LoadMode mode = LoadMode::MoveCorruptAside) {
        std::optional<T> out;
        LoadGraph(
            name,
            [&out](const nrbf::Graph& g) {
                std::string error;
                out = T::FromNrbf(g, error);
                return error;
            },
            report, mode);
        return out;
    }

    // Deletes the folder and everything in it; the next save creates it again, and files kept
    // from writing by an unreadable load may be written again.
    static void Clear();

    static std::string SaveBytes(std::span<const std::uint8_t> bytes, std::string_view name);

    // Keeps this run from writing any save (another game owns the data folder), with the reason
    // Save gives; nullopt lets it write again. Loads are not affected.
    static void HoldAll(std::optional<std::string> reason);

  private:
    // `take` turns the graph into the caller's object and returns an error, empty on success.
    using Take = std::function<std::string(const nrbf::Graph&)>;
    static void LoadGraph(std::string_view name, const Take& take, LoadReport* report, LoadMode mode);
};

}  // namespace client
