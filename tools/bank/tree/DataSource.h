#pragma once

#include "FileContent.h"
#include "platform/CodePage.h"
#include "platform/TreeMap.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace examtrainer::bank {

// The readable form of a whole data tree. Texts are stored bytes in the tree's code page, exactly
// the fields the trainer reads, ignored fields included. An absent optional is an absent file.

// One record of QuestionLink.txt: the first and last fields are read and not used.
struct LinkRecord {
    int16_t first = 0;
    std::string bank;
    int16_t question = 0;
    int16_t last = 0;
    bool operator==(const LinkRecord&) const = default;
};

struct TestSetSource {
    std::string name;
    // The six fields of TestData.txt in file order.
    std::optional<std::array<std::string, 6>> settings;
    std::optional<std::vector<LinkRecord>> links;
    bool operator==(const TestSetSource&) const = default;
};

struct CategorySource {
    std::string name;
    // Absent: the category has no test list file.
    std::optional<std::vector<TestSetSource>> tests;
    bool operator==(const CategorySource&) const = default;
};

struct DisabledRecord {
    int16_t question = 0;
    std::string bank;
    bool operator==(const DisabledRecord&) const = default;
};

// A figure list as the trainer reads it: up to eleven names, the filled ones first. A list file
// that holds fewer than eleven fields is kept as it is (short), since the trainer shows such a
// list without its caption.
struct FigureList {
    std::vector<std::string> names;
    bool shortFile = false;
    bool operator==(const FigureList&) const = default;
};

struct QuestionSource {
    int16_t number = 0;
    std::optional<std::string> level;
    std::optional<std::string> points;
    std::optional<std::string> question;
    // Answers a to d; three answers mean an empty answer-d file; an absent entry an absent file.
    std::optional<std::vector<std::optional<std::string>>> answers;
    std::optional<std::string> key;
    std::optional<std::string> area;
    std::optional<std::string> comments;
    std::optional<FigureList> figures;
    std::optional<FigureList> answerFigures;
    bool operator==(const QuestionSource&) const = default;
};

struct BankSource {
    std::string name;
    std::vector<QuestionSource> questions;
    bool operator==(const BankSource&) const = default;
};

struct DataSource {
    // The code page of every text and name; absent, the tree says nothing and is Windows-1252.
    std::optional<CodePage> codePage;
    std::vector<CategorySource> categories;
    std::optional<std::vector<DisabledRecord>> disabled;
    std::vector<BankSource> banks;
    // Figure pictures by name, as plain JPEG files (not masked), left in their files until
    // they are written.
    std::map<std::string, FileContent> figures;
    bool operator==(const DataSource&) const = default;
};

// The code page the texts of the source are in.
inline CodePage codePageOf(const DataSource& source) {
    return source.codePage.value_or(kDefaultCodePage);
}

} // namespace examtrainer::bank
