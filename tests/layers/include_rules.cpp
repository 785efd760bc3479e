/*
 * Parses the rule table into plain lists, then tests each include of the tree against them by
 * comparing path prefixes. ParseRules must succeed first: it trims the paths and refuses repeated
 * layers and cycles, and CheckIncludes relies on that when it asks Holder for a file's layer. For
 * each file, ReadIncludes finds the include lines and Resolve tells our own headers from outside
 * ones. The former go through the layer rule and then InternalTo, the latter through the library
 * rules. Nothing is kept between calls; the Rules object carries the whole state.
 */
#include "include_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace layers {
namespace fs = std::filesystem;
namespace {

// `path` is `folder` or lies below it.
bool Within(std::string_view path, std::string_view folder) {
    // The slash test stops a folder from claiming a sibling whose name merely begins the same:
    // "src/ecs2/a.h" starts with "src/ecs", but its character 7 is '2', not '/'.
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

bool Matches(std::string_view pattern, std::string_view text) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    const std::string_view head = pattern.substr(0, star), rest = pattern.substr(star + 1);
    if (!text.starts_with(head)) return false;
    // Tries each length for the star, from nothing to all that is left, and matches the rest by
    // recursion. For "bt*.h" against "btDbvt.h" the rest ".h" is tried on "Dbvt.h", "bvt.h" and so
    // on until ".h" fits. The <= lets a final star match an empty tail.
    for (std::size_t from = head.size(); from <= text.size(); ++from)
        if (Matches(rest, text.substr(from))) return true;
    return false;
}

// Within looks for the '/' right after the folder's name, so a rule path kept as "src/ecs/" would
// hold none of its files.
std::string Trimmed(std::string_view path) {
    while (path.ends_with('/')) path.remove_suffix(1);
    return std::string(path);
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
    return out;
}

std::string At(const Rules& rules, int line) {
    return rules.file + ":" + std::to_string(line);
}

// The layer holding a path: the one with the longest path that holds it, or null.
const LayerRule* Holder(const Rules& rules, std::string_view path) {
    // The result points into rules.layers, so it holds only while that vector is unchanged. The
    // longest path wins whatever the table's order: a rule for src/engine/core takes its files
    // from one for src/engine.
    const LayerRule* best = nullptr;
    for (const LayerRule& l : rules.layers)
        if (Within(path, l.path) && (!best || l.path.size() > best->path.size())) best = &l;
    return best;
}

// Which layers a layer may include files of: those below a path it may include, and the one
// holding a path inside another layer's folder.
std::vector<std::size_t> Reaches(const Rules& rules, std::size_t from) {
    const LayerRule& a = rules.layers[from];
    std::vector<std::string> paths = a.mayInclude;
    // A layer's own folder counts as a path it may include, so a layer nested inside it is reached
    // too, just as CheckIncludes lets the outer layer include the nested files.
    paths.push_back(a.path);
    std::vector<std::size_t> out;
    for (std::size_t to = 0; to < rules.layers.size(); ++to) {
        if (to == from) continue;
        const LayerRule& b = rules.layers[to];
        // Two ways to reach b: its folder lies under p, or p is a folder or file inside b. In the
        // second case b must be the innermost holder of p, or naming src/engine/core/log.h would
        // also count as reaching an outer src/engine layer.
        for (const std::string& p : paths)
            if (Within(b.path, p) || (Within(p, b.path) && Holder(rules, p) == &b)) {
                out.push_back(to);
                break;
            }
    }
    return out;
}

// The first cycle among the layers as the paths along it, or nothing.
std::vector<std::string> FindCycle(const Rules& rules) {
    const std::size_t n = rules.layers.size();
    // State 1 marks a way back to a layer still being visited, which is a cycle. State 2 marks a
    // layer fully searched without finding one, so it is not searched again.
    std::vector<int> state(n, 0);  // 0 unseen, 1 on the current path, 2 done
    std::vector<std::size_t> path;
    std::vector<std::string> cycle;
    std::function<bool(std::size_t)> visit = [&](std::size_t at) {
        state[at] = 1;
        path.push_back(at);
        for (std::size_t next : Reaches(rules, at)) {
            if (state[next] == 1) {
                // The path may lead into the cycle from outside, so only the part from `next`
                // onwards is copied. `next` is then added again to close it: src/a, src/b, src/c,
                // src/a.
                auto start = std::find(path.begin(), path.end(), next);
                for (auto it = start; it != path.end(); ++it) cycle.push_back(rules.layers[*it].path);
                cycle.push_back(rules.layers[next].path);
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        path.pop_back();
        state[at] = 2;
        return false;
    };
    // Starts from each unseen layer, since the layers need not all be reachable from the first
    // one.
    for (std::size_t i = 0; i < n; ++i)
        if (state[i] == 0 && visit(i)) break;
    return cycle;
}

// The name is kept without its quotes or brackets. `quoted` decides whether Resolve looks beside
// the including file, and how the message writes the include.
struct Include {
    int line;
    std::string name;
    bool quoted;
};

// Works on the text line by line and evaluates no conditions, so includes in both branches of an
// #if are returned.
std::vector<Include> ReadIncludes(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::string_view s = text;
        auto skipSpace = [&] {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        };
        skipSpace();
        if (!s.starts_with('#')) continue;
        s.remove_prefix(1);
        skipSpace();
        if (!s.starts_with("include")) continue;
        // Seven is the length of "include". What follows must open a name, so the "_next" left
        // over from include_next is dropped by the test below.
        s.remove_prefix(7);
        skipSpace();
        if (s.empty() || (s.front() != '"' && s.front() != '<')) continue;  // include_next, a macro
        const char close = s.front() == '"' ? '"' : '>';
        const std::size_t end = s.find(close, 1);
        if (end == std::string_view::npos) continue;
        // Both delimiters are left out: for "a.h" in quotes the closing quote is at 4, and three
        // characters are taken from position 1.
        out.push_back({line, std::string(s.substr(1, end - 1)), close == '"'});
    }
    return out;
}

// Our own header an include names, from the repository root, as the compiler would find it.
std::optional<std::string> Resolve(const fs::path& repo, const std::string& file, const Include& inc) {
    std::vector<fs::path> candidates;
    if (inc.quoted) candidates.push_back(fs::path(file).parent_path() / inc.name);
    candidates.push_back(fs::path("src") / inc.name);
    candidates.push_back(fs::path("tests") / inc.name);
    for (const fs::path& c : candidates) {
        // Within compares text, so ".." has to be folded away first: src/game/../engine/a.h
        // becomes src/engine/a.h. A path that still starts with ".." leaves the repository and is
        // skipped.
        const fs::path normal = c.lexically_normal();
        if (normal.empty() || *normal.begin() == "..") continue;
        std::error_code ec;
        if (fs::is_regular_file(repo / normal, ec)) return normal.generic_string();
    }
    // CheckIncludes takes no result to mean a header from outside and turns to the library rules.
    return std::nullopt;
}

// The internal rule that keeps `file` from including `target`, or null.
const InternalRule* InternalTo(const Rules& rules, std::string_view target, std::string_view file) {
    // A file must satisfy every rule whose patterns match the target; the first one that refuses
    // it is returned. Library rules differ: there the first match settles it.
    for (const InternalRule& rule : rules.internals) {
        if (std::none_of(rule.patterns.begin(), rule.patterns.end(),
                         [&](const std::string& p) { return Matches(p, target); }))
            continue;
        if (std::none_of(rule.allowedIn.begin(), rule.allowedIn.end(),
                         [&](const std::string& p) { return Within(file, p); }))
            return &rule;
    }
    return nullptr;
}

bool IsSource(const fs::path& p) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".hh",  ".inl",
                                                      ".c", ".cc",  ".cpp", ".cxx"};
    return kExtensions.count(p.extension().string()) > 0;
}

}  // namespace

bool ParseRules(std::string_view text, std::string file, Rules& out, std::vector<std::string>& problems) {
    out = Rules{};
    out.file = std::move(file);
    // The caller's vector may already hold messages, so success is judged by whether this call
    // added any.
    const std::size_t before = problems.size();
    // A rule's words, with the line it starts on; an indented line goes on with the rule above it.
    std::vector<std::pair<int, std::vector<std::string>>> rules;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        // Cuts comments before the words are split, so a line with only a comment counts as blank
        // and does not end the rule above it.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if ((raw.front() == ' ' || raw.front() == '\t') && !rules.empty())
            rules.back().second.insert(rules.back().second.end(), w.begin(), w.end());
        else
            rules.emplace_back(line, std::move(w));
    }
    for (const auto& [line, w] : rules) {
        const auto arrow = std::find(w.begin(), w.end(), "->");
        // Without an arrow the right side is empty, and the check avoids stepping past the end.
        const std::vector<std::string> right(arrow == w.end() ? w.end() : arrow + 1, w.end());
        std::vector<std::string> paths;
        for (const std::string& p : right) paths.push_back(Trimmed(p));
        // At least three words must stand before the arrow: "library", the name and one header. A
        // rule that fails here or in the bracket test falls through to the "expected" message.
        if (w[0] == "library" && arrow != w.end() && arrow - w.begin() >= 3 && !paths.empty()) {
            LibraryRule lib{w[1], {}, paths, line};
            bool bracketed = true;
            for (auto it = w.begin() + 2; it != arrow; ++it) {
                bracketed &= it->size() > 2 && it->front() == '<' && it->back() == '>';
                lib.headers.push_back(it->substr(1, it->size() - 2));
            }
            if (bracketed) {
                out.libraries.push_back(std::move(lib));
                continue;
            }
        } else if (w[0] == "internal" && arrow != w.end() && arrow - w.begin() >= 2 && !paths.empty()) {
            out.internals.push_back({std::vector<std::string>(w.begin() + 1, arrow), paths, line});
            continue;
        } else if (w[0] != "library" && w[0] != "internal" && arrow == w.begin() + 1) {
            // An empty right side is fine for a layer: "src/ecs ->" may include only its own
            // files. Trimming comes before the search for a repeat, so "src/a/" and "src/a" are
            // the same layer.
            const std::string path = Trimmed(w[0]);
            auto same = std::find_if(out.layers.begin(), out.layers.end(),
                                     [&](const LayerRule& l) { return l.path == path; });
            if (same != out.layers.end())
                problems.push_back(At(out, line) + ": " + path + " has a rule already (line " +
                                   std::to_string(same->line) + ")");
            else
                out.layers.push_back({path, paths, line});
            continue;
        }
        problems.push_back(At(out, line) +
                           ": expected \"PATH -> PATH ...\", \"library NAME <HEADER> ... -> PATH ...\" or "
                           "\"internal PATTERN ... -> PATH ...\"");
    }
    // Cycles are looked for only when each line was read, since a missing rule would give a false
    // picture. Holder finds the layer itself here, as no path holding it is longer than its own.
    if (problems.size() == before)
        if (const std::vector<std::string> cycle = FindCycle(out); !cycle.empty())
            problems.push_back(At(out, Holder(out, cycle.front())->line) +
                               ": the layers form a cycle: " + Joined(cycle, " -> "));
    return problems.size() == before;
}

std::vector<std::string> CheckIncludes(const fs::path& repo, const std::vector<std::string>& roots,
                                       const Rules& rules) {
    std::vector<std::string> files;
    for (const std::string& root : roots) {
        // With the error code, a root that cannot be opened adds no files instead of throwing.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(repo / root, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_regular_file() && IsSource(it->path()))
                files.push_back(it->path().lexically_relative(repo).generic_string());
    }
    // Directory order is unspecified; sorting keeps the messages in the same order from run to
    // run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> problems;
    for (const std::string& file : files) {
        const LayerRule* layer = Holder(rules, file);
        if (!layer) {
            problems.push_back(file + ": no layer of " + rules.file +
                               " holds this file (give its folder a rule)");
            continue;
        }
        for (const Include& inc : ReadIncludes(repo / file)) {
            const std::string written =
                "#include " + (inc.quoted ? "\"" + inc.name + "\"" : "<" + inc.name + ">");
            const std::string where = file + ":" + std::to_string(inc.line) + ": " + written;
            if (const std::optional<std::string> target = Resolve(repo, file, inc)) {
                // The target is tested against the paths themselves, not its layer, so a rule may
                // open a single file of another layer.
                const bool allowed = Within(*target, layer->path) ||
                                     std::any_of(layer->mayInclude.begin(), layer->mayInclude.end(),
                                                 [&](const std::string& p) { return Within(*target, p); });
                if (!allowed)
                    problems.push_back(
                        where + ": " + layer->path + " may include only its own files" +
                        (layer->mayInclude.empty() ? "" : " and " + Joined(layer->mayInclude, ", ")) +
                        " (the rule at " + At(rules, layer->line) + ")");
                else if (const InternalRule* internal = InternalTo(rules, *target, file))
                    problems.push_back(where + ": " + *target + " is an internal header; only " +
                                       Joined(internal->allowedIn, ", ") + " may include it (the rule at " +
                                       At(rules, internal->line) + ")");
                // A header found in the repository is never compared with the library patterns.
                continue;
            }
            for (const LibraryRule& lib : rules.libraries) {
                if (std::none_of(lib.headers.begin(), lib.headers.end(),
                                 [&](const std::string& h) { return Matches(h, inc.name); }))
                    continue;
                if (std::none_of(lib.allowedIn.begin(), lib.allowedIn.end(),
                                 [&](const std::string& p) { return Within(file, p); }))
                    problems.push_back(where + ": " + lib.name + " belongs to " +
                                       Joined(lib.allowedIn, ", ") + " only (the rule at " +
                                       At(rules, lib.line) + ")");
                // Later libraries are not consulted once one matches. A header that matches none,
                // such as <vector>, passes.
                break;
            }
        }
    }
    return problems;
}

}  // namespace layers
