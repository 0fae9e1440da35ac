#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// The single-byte Windows code pages that trees are authored in: the ANSI code page of the
// author's Windows, which is that of its language.
enum class CodePage {
    CentralEuropean = 1250,
    Cyrillic = 1251,
    Western = 1252,
    Greek = 1253,
    Turkish = 1254,
    Baltic = 1257,
};

inline constexpr std::array<CodePage, 6> kCodePages = {
    CodePage::CentralEuropean, CodePage::Cyrillic, CodePage::Western,
    CodePage::Greek,           CodePage::Turkish,  CodePage::Baltic};

// A tree that says nothing of its code page is in Windows-1252, as every tree was before trees
// could say it.
inline constexpr CodePage kDefaultCodePage = CodePage::Western;

inline int codePageNumber(CodePage page) {
    return static_cast<int>(page);
}

// "Windows-1250".
QString codePageName(CodePage page);

// The code page a number stands for; nothing for a number that names none of ours.
std::optional<CodePage> codePageNumbered(long long number);

// "1250, 1251, 1252, 1253, 1254 or 1257", for the messages that ask for one.
QString codePageNumbers();

// Reads the tree's code page file under the data root as it stands now. Throws DataError when the
// file is there but cannot be read or names no code page we know.
CodePage readTreeCodePage();

// The code page that the texts and names of the tree under the data root are read in: what its
// file says, read again only once the data root or the file changes, and the default code page
// for a tree whose file names none (the start screen and the bank checker report that file).
CodePage treeCodePage();

} // namespace examtrainer
