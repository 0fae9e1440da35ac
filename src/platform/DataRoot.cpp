#include "DataRoot.h"

#include "AnsiText.h"
#include "DefaultDataRoot.h"
#include "TreeMap.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace examtrainer {

namespace {
// The folder a DataRootOverride on this thread points the data root at.
thread_local const QString* overriddenRoot = nullptr;
// The folder a ProcessDataRoot points it at, for every thread.
std::atomic<const QString*> processRoot = nullptr;
} // namespace

QString dataRootFolder() {
    if (overriddenRoot)
        return *overriddenRoot;
    if (const QString* folder = processRoot.load(std::memory_order_acquire))
        return *folder;
    const QByteArray fromEnvironment = qgetenv("EXAMTRAINER_DATA_ROOT");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return defaultDataRootFolder();
}

DataRootOverride::DataRootOverride(const QString& hostFolder)
    : folder_(QFileInfo(hostFolder).absoluteFilePath()), previous_(overriddenRoot) {
    overriddenRoot = &folder_;
}

DataRootOverride::~DataRootOverride() {
    overriddenRoot = previous_;
}

ProcessDataRoot::ProcessDataRoot(const QString& hostFolder)
    : folder_(QFileInfo(hostFolder).absoluteFilePath()), previous_(processRoot.load()) {
    processRoot.store(&folder_, std::memory_order_release);
}

ProcessDataRoot::~ProcessDataRoot() {
    processRoot.store(previous_, std::memory_order_release);
}

namespace {

// A folder's entries, as the letter-case match needs them: the exact names, and for each name
// folded to one letter case the first entry (in name order) that folds to it.
struct FolderListing {
    std::unordered_set<std::string> names;
    std::unordered_map<std::u32string, std::string> byFoldedName;
};

// What mapping paths needs from the host: the data root, the code page of its names once a name
// needs it, and the listings read so far.
struct MappingContext {
    std::string root;
    std::unordered_map<std::string, FolderListing> listings;
    std::optional<CodePage> codePage;
};

// Appends the host form of one name of a data path. Names are nearly always ASCII, the same in
// every code page, and only a name beyond it asks the tree which code page it is in.
void appendName(std::string& out, std::string_view name, MappingContext* context) {
    if (isAscii(name)) {
        out.append(name);
        return;
    }
    if (!context) {
        appendAnsiAsUtf8(out, name, treeCodePage());
        return;
    }
    if (!context->codePage)
        context->codePage = treeCodePage();
    appendAnsiAsUtf8(out, name, *context->codePage);
}

// The context of the outermost DataRootScope on this thread, which it owns.
thread_local std::unique_ptr<MappingContext> scopedContext;
thread_local int scopeDepth = 0;

std::string readDataRoot() {
    std::string root = QFile::encodeName(dataRootFolder()).toStdString();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// Letter case folded the way QString compares names ignoring case: code point by code point.
std::u32string folded(const QString& name) {
    std::u32string out;
    for (const char32_t c : name.toUcs4())
        out.push_back(QChar::toCaseFolded(c));
    return out;
}

const FolderListing& listingOf(MappingContext& context, const std::string& folder) {
    const auto known = context.listings.find(folder);
    if (known != context.listings.end())
        return known->second;
    FolderListing& listing = context.listings[folder];
    const QStringList entries =
        QDir(QFile::decodeName(QByteArray::fromStdString(folder)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        std::string bytes = QFile::encodeName(entry).toStdString();
        listing.names.insert(bytes);
        listing.byFoldedName.emplace(folded(entry), std::move(bytes));
    }
    return listing;
}

bool startsWithRoot(const std::string& path) {
    const std::size_t size = tree::kDataRoot.size();
    if (path.size() < size)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const char a = path[i] == '/' ? '\\' : path[i];
        if (std::tolower(static_cast<unsigned char>(a)) !=
            std::tolower(static_cast<unsigned char>(tree::kDataRoot[i])))
            return false;
    }
    return true;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Hands each name of dataPath under the data root to onName, skipping empty names and ".";
// false when the path is refused.
template <typename OnName> bool forEachName(const std::string& dataPath, OnName onName) {
    if (!startsWithRoot(dataPath))
        return false;
    const std::size_t first = tree::kDataRoot.size();
    // An empty name between two separators would make "C:\Com\QuestionSet\\x" look like an
    // absolute path on Windows only at the start; a leading separator is refused for that reason.
    if (dataPath.size() > first && isSeparator(dataPath[first]))
        return false;
    std::size_t start = first;
    for (std::size_t i = first; i <= dataPath.size(); ++i) {
        if (i < dataPath.size() && !isSeparator(dataPath[i]))
            continue;
        const std::string_view name(dataPath.data() + start, i - start);
        if (name == ".." || name.find(':') != std::string_view::npos ||
            name.find('\0') != std::string_view::npos)
            return false;
        if (!name.empty() && name != ".")
            onName(name);
        start = i + 1;
    }
    return true;
}

} // namespace

DataRootScope::DataRootScope() {
    if (scopeDepth++ == 0)
        scopedContext = std::make_unique<MappingContext>(MappingContext{readDataRoot(), {}, {}});
}

DataRootScope::~DataRootScope() {
    if (--scopeDepth == 0) {
        scopedContext.reset();
    }
}

std::optional<std::string> exactHostPath(const std::string& dataPath) {
    std::string host;
    if (scopedContext) {
        // Names grow by a byte or two where they are not ASCII; most are.
        host.reserve(scopedContext->root.size() + dataPath.size() + 8);
        host = scopedContext->root;
    } else {
        host = readDataRoot();
    }
    const bool accepted = forEachName(dataPath, [&](std::string_view name) {
        host.push_back('/');
        appendName(host, name, scopedContext.get());
    });
    if (!accepted)
        return std::nullopt;
    return host;
}

std::optional<std::string> caseMatchedHostPath(const std::string& dataPath) {
    std::vector<std::string_view> names;
    if (!forEachName(dataPath, [&](std::string_view name) { names.push_back(name); }))
        return std::nullopt;

    std::unique_ptr<MappingContext> unscoped;
    MappingContext* context = scopedContext.get();
    if (!context) {
        unscoped = std::make_unique<MappingContext>(MappingContext{readDataRoot(), {}, {}});
        context = unscoped.get();
    }
    std::string host = context->root;
    std::string name;
    for (const std::string_view ansi : names) {
        name.clear();
        appendName(name, ansi, context);
        const FolderListing& listing = listingOf(*context, host);
        host.push_back('/');
        if (listing.names.count(name) != 0) {
            host += name;
            continue;
        }
        const auto match = listing.byFoldedName.find(folded(QString::fromUtf8(name)));
        host += match != listing.byFoldedName.end() ? match->second : name;
    }
    return host;
}

std::optional<std::string> treePathOf(const std::string& dataPath) {
    std::string path;
    const bool accepted = forEachName(dataPath, [&](std::string_view name) {
        if (!path.empty())
            path.push_back('\\');
        path.append(name);
    });
    if (!accepted)
        return std::nullopt;
    return path;
}

std::optional<QString> mapDataPath(const std::string& dataPath) {
    std::optional<std::string> host = exactHostPath(dataPath);
    if (!host)
        return std::nullopt;
    struct stat status {};
    if (::stat(host->c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        host = caseMatchedHostPath(dataPath);
    return QFile::decodeName(QByteArray::fromStdString(*host));
}

} // namespace examtrainer
