#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace examtrainer {

class WriteLog;

// Replaces a folder as a whole, so that at every moment it holds either all of its old contents
// or all of the new, whatever stops the program: a kill, a full disk, a power cut once the new
// contents are on the disk. The new contents are written into a folder beside the target, put on
// the disk, and swapped in with one atomic step where the system has one (Linux); elsewhere with
// two renames, and a run that was stopped between them is finished by the next.
//
// The names it uses beside the target are fixed (".NAME.examtrainer-new", "-old", "-work"), so
// that every run first finds what a stopped run left there and finishes or removes it before
// anything else. Only one replacement at a time works beside a target: the folder that holds it
// is locked for as long as the replacement lives.
//
// Every failure is a HostWriteError; the target is then left as it was.
class FolderReplacement {
public:
    // Prepares to replace target, making the folders above it where they are missing. A target
    // reached through a link is replaced where the link points, and the link kept.
    explicit FolderReplacement(const QString& target);
    // Without commit, removes everything written beside the target, and the folders above it
    // that were made for it.
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // The folder replaced, absolute and with links resolved.
    const QString& target() const { return target_; }
    bool targetExists() const { return targetExists_; }
    // The empty folder that becomes the target: the new contents go here.
    const QString& newFolder() const { return newFolder_; }
    // A folder for work of one's own beside the target, made when first asked for and removed
    // with the rest.
    QString workFolder();

    // Puts the new folder on the disk and swaps it in; then removes the old one.
    void commit();

private:
    std::string path(const char* suffix) const;
    void recover();
    void syncNewFolder();
    void swapIn();
    void clean() noexcept;

    QString target_;
    QString newFolder_;
    std::string host_;
    std::string parent_;
    std::string name_;
    std::vector<std::string> madeAbove_;
    std::unique_ptr<WriteLog> written_;
    int parentFd_ = -1;
    bool locked_ = false;
    bool targetExists_ = false;
    bool workMade_ = false;
    bool committed_ = false;
};

// A test of the bank tool stops it dead at a named step (EXAMTRAINER_TEST_STOP_AT): the state it
// leaves is the one a kill at that moment leaves.
void stopForTestAt(const char* step);

} // namespace examtrainer
