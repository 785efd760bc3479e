// The layering check the test suite runs: every #include under src/, tests/, bench/ and fuzz/
// against layers.rules. Prints one line per problem and fails when there is any.
//   include_check REPOSITORY
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "include_rules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: include_check REPOSITORY\n");
        return 2;
    }
    const std::filesystem::path repo = argv[1];
    const std::string table = "tests/layers/layers.rules";
    std::ifstream in(repo / table);
    if (!in) {
        std::fprintf(stderr, "include_check: cannot read %s\n", (repo / table).c_str());
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    layers::Rules rules;
    std::vector<std::string> problems;
    if (layers::ParseRules(text, table, rules, problems))
        problems = layers::CheckIncludes(repo, {"src", "tests", "bench", "fuzz"}, rules);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) std::printf("%zu layering problems\n", problems.size());
    return problems.empty() ? 0 : 1;
}
