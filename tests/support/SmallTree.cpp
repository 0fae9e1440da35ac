#include "SmallTree.h"

#include "textstore/TextCipher.h"

#include <vector>

namespace examtrainer::testing {

namespace {
constexpr int kQuestions = 17;
} // namespace

void writeLowBank(DataTree& tree, const std::string& folder, int count) {
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        const std::string index = std::to_string(n - 1);
        tree.write(folder + "\\Level\\Level" + index + ".txt", "Low\r\n");
        tree.write(folder + "\\Points\\Points" + index + ".txt", n == count ? "3\r\n" : "1\r\n");
        const std::pair<const char*, std::string> texts[] = {
            {"\\Ques\\Question", "Question " + number}, {"\\Ansa\\Answera", "a " + number},
            {"\\Ansb\\Answerb", "b " + number},         {"\\Ansc\\Answerc", "c " + number},
            {"\\Ansd\\Answerd", "d " + number},         {"\\Correct\\Correct", "a"}};
        for (const auto& [stem, plain] : texts) {
            std::string bytes = plain;
            textCipher(bytes, kCipherKey);
            tree.write(folder + stem + index + ".txt", bytes);
        }
    }
}

void writeMockLinks(DataTree& tree, const std::string& bank, int count) {
    std::vector<std::pair<std::string, int>> links;
    for (int n = 1; n <= count; ++n)
        links.emplace_back(bank, n);
    tree.links("Cat", "Mock", links);
}

void writeSmallTree(DataTree& tree) {
    tree.catalogue("Cat", "Mock\r\n", "Mock,0,0,100,4,75\r\n");
    writeLowBank(tree, "QuestionSet\\Met", kQuestions);
    writeMockLinks(tree, "Met", kQuestions);
    for (int n = 1; n <= kQuestions; ++n) {
        const std::string folder = "Refs\\MetRef\\Q" + std::to_string(n) + "\\";
        tree.write(folder + "Area.txt", "Area " + std::to_string(n) + "\r\n");
        tree.write(folder + "Comments.txt", "Comment " + std::to_string(n) + "\r\n");
    }
    tree.write("History\\Disabled.txt", "99,Met\r\n");
}

void writeSmallTreeFigures(DataTree& tree, const std::string& picture) {
    const std::string masked = "aaaa" + picture.substr(4);
    const auto list = [&](const char* file, std::vector<std::string> names) {
        names.resize(11);
        std::string lines;
        for (const std::string& name : names)
            lines += name + "\r\n";
        tree.write(std::string("Refs\\MetRef\\Q5\\") + file, lines);
        for (const std::string& name : names) {
            if (!name.empty())
                tree.write("FigFiles\\" + name + ".jpg", masked);
        }
    };
    list("FigArray.txt", {"Chart5", "Map5"});
    list("AnsFigArray.txt", {"Key5"});
}

} // namespace examtrainer::testing
