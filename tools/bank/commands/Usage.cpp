/*
 * Holds the help text of examtrainer-bank and fills in the names of the interchange formats. The
 * text is written by hand. The options listed for each command, their defaults and the code pages
 * named for --code-page are not taken from the options the commands declare. A change to a
 * command's options therefore needs the matching change here. The closing paragraph describes the
 * layout of the SOURCE folder that build, import and export-as read.
 */
#include "Command.h"
#include "Interchange.h"

namespace examtrainer::bank {

namespace {

// %1 the formats as the command line names them, %2 as people write them.
const char* const kUsage =
    "Usage: examtrainer-bank COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  build SOURCE DATAROOT    write the whole data tree described by the readable source\n"
    "                           folder SOURCE into DATAROOT (the folder that C:\\Com\\ stands\n"
    "                           for), replacing the tree that was there\n"
    "  export DATAROOT SOURCE   read the data tree at DATAROOT back into a readable source\n"
    "                           folder, with the texts deciphered and the figures unmasked;\n"
    "                           the tree itself is only read\n"
    "  check [--json] [--drawings N] [--seed N] DATAROOT\n"
    "                           report every fault of the data tree at DATAROOT that would\n"
    "                           break, cut short or silently change a test, one line per\n"
    "                           fault, sorted by file; draws each test N times (200) to see\n"
    "                           how its drawings end, from seed N (1), and its levels again\n"
    "                           to name the linked questions never or seldom drawn; the\n"
    "                           summary goes to standard error, --json gives one JSON\n"
    "                           document instead; exit status 0 when nothing is found, 1\n"
    "                           when anything is, 2 when the tree cannot be read; the tree\n"
    "                           itself is only read\n"
    "  import FORMAT FILE SOURCE --bank NAME [--points N] [--level LEVEL] [--replace]\n"
    "         [--code-page N]\n"
    "                           add the questions of a question file of a learning platform\n"
    "                           (FORMAT %1) to the readable source folder\n"
    "                           SOURCE as the bank NAME, numbered in file order from 1; a\n"
    "                           question a bank cannot hold is skipped with a line saying why;\n"
    "                           --points (1) and --level (High, Medium or Low) stand in for\n"
    "                           what the file does not give; --replace replaces a bank of that\n"
    "                           name; the bank is checked as though a test linked it and the\n"
    "                           test sets that link its name checked again, and the source is\n"
    "                           written only when the import adds no error to what the check\n"
    "                           finds; --code-page gives the Windows code page (1250, 1251,\n"
    "                           1252, 1253, 1254 or 1257) of a new source, whose texts are 1252\n"
    "                           without it; an existing source keeps its own\n"
    "  export-as FORMAT SOURCE --bank NAME FILE\n"
    "                           write the bank NAME of the source folder SOURCE into FILE as\n"
    "                           %2 (FORMAT %1), with\n"
    "                           its figures where the format holds pictures\n"
    "  --help                   show this text\n"
    "  --version                show the version\n"
    "\n"
    "SOURCE holds catalogue.json (the code page, categories, tests, settings, links, the\n"
    "disabled list), banks/*.json (one per question bank) and figures/*.jpg.\n";

} // namespace

std::string usage() {
    // arg with two strings replaces every %1 with formatWords() and every %2 with formatNames().
    // %1 stands in both the import and the export-as entries, so both show the same list.
    // formatWords() is also the list the unknown-format error in readInterchangeArguments offers,
    // so help and error name the same words. The text is read as Latin-1 before substitution and
    // returned as a std::string.
    return QString::fromLatin1(kUsage).arg(formatWords(), formatNames()).toStdString();
}

} // namespace examtrainer::bank
