/*
 * Reads an answer back by turning its record separators into commas, then cutting at each comma
 * and, within a record, at "##".
 */
#include "board_reader.h"

namespace servertest {
namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = s.find(sep); p != std::string::npos; p = s.find(sep, start)) {
        out.push_back(s.substr(start, p - start));
        start = p + sep.size();
    }
    out.push_back(s.substr(start));
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> readBoard(std::string answer) {
    if (answer.empty() || answer == "NA") return {};
    // The longer separator must go first: "1##A######2##B" becomes "1##A,2##B", two records.
    // Removing "###" first would join them into one.
    replaceAll(answer, "######", ",");
    replaceAll(answer, "###", "");
    std::vector<std::vector<std::string>> records;
    for (const std::string& record : split(answer, ","))
        records.push_back(split(record, "##"));
    return records;
}

}  // namespace servertest
