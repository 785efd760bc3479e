#pragma once
// The layering of the source tree as one table (layers.rules beside this file) and the check of
// every #include against it. A layer is a folder (or a single file) whose files may include their
// own folder's files and those under the paths its rule names; taken together the layers form no
// cycle. A third-party library's headers may be included only under the paths its rule names, and
// a module's internal headers (paths an `internal` rule's patterns match) only from the paths it names.
//
//   layers::Rules rules;
//   std::vector<std::string> problems;
//   if (layers::ParseRules(text, "tests/layers/layers.rules", rules, problems))
//       problems = layers::CheckIncludes(repo, {"src", "tests", "bench", "fuzz"}, rules);
//   // "src/ecs/world.h:12: #include "engine/core/log.h": src/ecs may include only its own files
//   //  (the rule at tests/layers/layers.rules:9)"
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct LayerRule {
    std::string path;                     // a folder or a file, from the repository root
    std::vector<std::string> mayInclude;  // folders or files, besides its own
    int line = 0;
};

struct LibraryRule {
    std::string name;
    std::vector<std::string> headers;  // as written between the include's brackets; '*' matches any run
    std::vector<std::string> allowedIn;
    int line = 0;
};

// Headers of ours that only the paths named may include, whatever the layers allow.
struct InternalRule {
    std::vector<std::string> patterns;  // paths from the repository root; '*' matches any run
    std::vector<std::string> allowedIn;
    int line = 0;
};

struct Rules {
    std::string file;  // the table, as messages name it
    std::vector<LayerRule> layers;
    std::vector<LibraryRule> libraries;  // the first whose pattern matches a header decides
    std::vector<InternalRule> internals;
};

// Reads the table (rules "PATH -> PATH ...", "library NAME <HEADER> ... -> PATH ..." and
// "internal PATTERN ... -> PATH ..."). False with every problem ("file:line: what") in `problems`: a line
// that is not a rule, a path given twice, or a cycle among the layers.
bool ParseRules(std::string_view text, std::string file, Rules& out, std::vector<std::string>& problems);

// Every #include of every C++ file under `roots` (folders of `repo`) against the rules: one message per
// include that breaks one, naming the file, the line, the include and the rule, and one per file that
// no layer holds. Our own headers are found as the compiler finds them: beside the including file for
// quoted includes, then under src/ and tests/.
std::vector<std::string> CheckIncludes(const std::filesystem::path& repo,
                                       const std::vector<std::string>& roots, const Rules& rules);

}  // namespace layers
